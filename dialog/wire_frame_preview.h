// The preview area of the parameters dialog: a square with an arrow and a
// depth axis, turned by the angles in the dialog's fields.
#pragma once

#include "host/adm_suites.h"

struct PreviewPoint {
  Fixed x, y, z;
};
struct PreviewEdge {
  int from, to;
};

constexpr int kPreviewPointCount = 10;
constexpr int kPreviewEdgeCount = 9;
extern const PreviewPoint PreviewPoints[kPreviewPointCount];
extern const PreviewEdge PreviewEdges[kPreviewEdgeCount];

extern "C" HostError HOST_API DrawPreview(ItemRef item, DrawerRef drawer);
