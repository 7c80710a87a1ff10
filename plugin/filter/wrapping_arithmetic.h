// Plain 32-bit arithmetic that wraps as two's complement, never overflowing:
// operand negation, segment counts and coordinate sums.
#pragma once

#include "host/host_types.h"

inline int32_t Negate(int32_t value) { return static_cast<int32_t>(0u - static_cast<uint32_t>(value)); }

inline int32_t WrappingSum(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
