/*
 * Sine and cosine of a Fixed angle, read as radians × 65536, rounded to the nearest Fract, a
 * multiple of 2^-30, through the C library's sin and cos.
 */
#include <cmath>

#include "minihost/core/fixed_arithmetic.h"

namespace minihost {

namespace {

constexpr double kFractOne = 1073741824.0;  // 2^30

Fract NearestFract(double value) {
  // For example, 0.5 × 2^30 gives 536870912; std::round sends an exact half away from zero.
  double rounded = std::round(value * kFractOne);  // halves away from zero
  if (rounded > kFractOne) return static_cast<Fract>(kFractOne);
  if (rounded < -kFractOne) return -static_cast<Fract>(kFractOne);
  return static_cast<Fract>(rounded);
}

}  // namespace

Fract FixedSin(Fixed radians) { return NearestFract(std::sin(radians / 65536.0)); }
Fract FixedCos(Fixed radians) { return NearestFract(std::cos(radians / 65536.0)); }

}  // namespace minihost
