// The Fixed constants of the filter's arithmetic, each held exactly as the
// filter has always used it: 0.1 and 2.4 are a unit short of the nearest
// 16.16 value, and the results depend on it to the last bit.
#pragma once

#include "host/host_types.h"

constexpr Fixed kTwo = 0x20000;
constexpr Fixed kHalf = 0x8000;
constexpr Fixed kTenth = 0x1999;  // 0.09999..., not 0x199A
constexpr Fixed kPi = 0x3243F;    // 3.1415863...
// The focal length over the half-height of what is projected: 2.39999..., not 0x26667.
constexpr Fixed kFocalFactor = 0x26666;
// The depth, in the frame's units, from which the viewer looks at the frame's origin.
constexpr Fixed kMinusFour = static_cast<Fixed>(0xFFFC0000);
constexpr Fixed kDegreesPerTurn = 0x1680000;
constexpr Fixed kMinusDegreesPerTurn = static_cast<Fixed>(0xFE980000);
