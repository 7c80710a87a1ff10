// The host's fixed-point arithmetic: 16.16 Fixed and 2.30 Fract, every
// operation computed exactly in 64 bits and then rounded and saturated as the
// host does it. Inline, so that the suite and plain loops share one definition.
#pragma once

#include <cstdint>

#include "host/host_types.h"

namespace minihost {

inline int32_t Saturate(int64_t value) noexcept {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// The 32-bit two's-complement sum.
inline Fixed FixedAdd(Fixed a, Fixed b) noexcept {
  return static_cast<Fixed>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// round(a·b / 65536), halves towards +infinity, before it is saturated.
inline int64_t ExactFixedMul(Fixed a, Fixed b) noexcept {
  int64_t product = static_cast<int64_t>(a) * b;
  return (product + 0x8000) >> 16;
}

inline Fixed FixedMul(Fixed a, Fixed b) noexcept { return Saturate(ExactFixedMul(a, b)); }

// round(a·65536 / b), halves away from zero, before it is saturated; b is not 0.
// Worked on magnitudes: an unsigned division is markedly quicker than a signed one.
inline int64_t ExactFixedDiv(Fixed a, Fixed b) noexcept {
  uint64_t numerator = static_cast<uint64_t>(a < 0 ? -static_cast<int64_t>(a) : a) << 16;
  uint64_t divisor = static_cast<uint64_t>(b < 0 ? -static_cast<int64_t>(b) : b);
  uint64_t quotient = numerator / divisor;
  uint64_t remainder = numerator % divisor;
  quotient += 2 * remainder >= divisor ? 1 : 0;
  auto magnitude = static_cast<int64_t>(quotient);  // below 2^48
  return (a < 0) != (b < 0) ? -magnitude : magnitude;
}

// A zero divisor gives the extreme of a's sign.
inline Fixed FixedDiv(Fixed a, Fixed b) noexcept {
  if (b == 0) return a >= 0 ? INT32_MAX : INT32_MIN;
  return Saturate(ExactFixedDiv(a, b));
}

// What the host's arithmetic cut to 32 bits: a sum that wrapped, a product or
// quotient that saturated, a division by zero. The host gives such results
// as its rules say; minihost notes them, so that a tool can tell a result that
// leaves the range of Fixed from one that does not.
struct OutOfRange {
  uint64_t count = 0;
  int64_t first = 0;  // the first result that was cut, exact, in units of 1/65536
  bool divisionByZero = false;
  // A product was cut: a step on the way overflowed, whatever the result.
  bool productCut = false;

  void Note(int64_t exact) {
    if (count++ == 0) first = exact;
  }
};

// The Fract nearest to sin(x / 65536) · 2^30 and likewise for the cosine.
Fract FixedSin(Fixed radians) noexcept;
Fract FixedCos(Fixed radians) noexcept;

// Smallest rectangle enclosing both, in the host's y-up order; out may alias a or b.
inline void UnionFixedRect(const FixedRect& a, const FixedRect& b, FixedRect* out) {
  FixedRect result;
  result.left = a.left < b.left ? a.left : b.left;
  result.top = a.top > b.top ? a.top : b.top;
  result.right = a.right > b.right ? a.right : b.right;
  result.bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
  *out = result;
}

}  // namespace minihost
