// The filter's parameter record, kept by the host in the `parameters` handle
// between invocations: the user's angles and perspective, and the selection's
// geometry as the last Go run found it.
#pragma once

#include "host/messages.h"
#include "plugin/filter/parameter_limits.h"

struct RotationParams {
  Fixed angleX;  // degrees
  int32_t reserved1;
  Fixed angleY;
  Fixed angleZ;
  Fixed perspective;
  int32_t reserved2;
  Fixed centerX;
  Fixed centerY;
  int32_t reserved3;
  Fixed boundsLeft;  // the host's rectangle, in the order it delivers it
  Fixed boundsTop;
  Fixed boundsRight;
  Fixed boundsBottom;
  int32_t dialogPosX;
  int32_t dialogPosY;
  int32_t hasDialogPos;
};

static_assert(sizeof(RotationParams) == 64, "sixteen words");
static_assert(offsetof(RotationParams, perspective) == 16, "word 4");
static_assert(offsetof(RotationParams, centerX) == 24, "word 6");
static_assert(offsetof(RotationParams, boundsLeft) == 36, "word 9");
static_assert(offsetof(RotationParams, dialogPosX) == 52, "word 13");
static_assert(offsetof(RotationParams, hasDialogPos) == 60, "word 15");

// The record in the message's handle, or null while the handle is empty.
RotationParams* RotationParamsOf(const FilterMessage* message);

// Makes a new record with its defaults when the message's handle is empty.
HostError CreateRotationParamsIfAbsent(FilterMessage* message);
