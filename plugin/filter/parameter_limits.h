// The values the filter's parameters take: the limits that the parameters
// dialog gives its fields, and the perspective of a new record. The
// command-line tool checks what a person types against the same limits.
#pragma once

#include "host/host_types.h"

constexpr Fixed kMinAngle = static_cast<Fixed>(0xFE980000);  // -360 degrees
constexpr Fixed kMaxAngle = 0x01680000;                      // 360 degrees
constexpr Fixed kMinPerspective = 0;
constexpr Fixed kMaxPerspective = 0x00640000;  // 100
constexpr Fixed kDefaultPerspective = 5 * kFixedOne;
