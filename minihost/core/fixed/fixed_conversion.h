// Fixed values as real numbers: the 16.16 scale, and the range of values
// (the host's coordinates among them) that a Fixed holds.
#pragma once

#include <cstdint>

#include "host/host_types.h"

namespace minihost {

constexpr double kFixedScale = kFixedOne;
// The largest Fixed, 32767.99998...; the smallest is one unit beyond its negation.
constexpr double kLargestFixed = INT32_MAX / kFixedScale;

inline double FixedToDouble(Fixed value) { return value / kFixedScale; }

// Rounds to the nearest Fixed, halves away from zero; false when the value is
// out of range (or not a number).
inline bool DoubleToFixed(double value, Fixed* fixed) {
  double scaled = value * kFixedScale;
  if (!(scaled > -2147483648.5 && scaled < 2147483647.5)) return false;
  // The fraction is exact to take. Without branches: with real coordinates
  // the rounding direction is a coin toss.
  auto whole = static_cast<int64_t>(scaled);
  double rest = scaled - static_cast<double>(whole);
  whole += static_cast<int64_t>(rest >= 0.5) - static_cast<int64_t>(rest <= -0.5);
  *fixed = static_cast<Fixed>(whole);
  return true;
}

}  // namespace minihost
