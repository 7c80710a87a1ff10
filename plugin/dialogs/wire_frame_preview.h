// The preview area of the parameters dialog: a square with an arrow and a
// depth axis, turned by the angles in the dialog's fields.
#pragma once

#include "host/adm_suites.h"

// The preview area's width and height, in pixels: the dialog gives the item
// this size, and the drawing centres the model in it.
constexpr int32_t kPreviewSize = 100;

extern "C" HostError HOST_API DrawPreview(ItemRef item, DrawerRef drawer);
