// Decimal text of Fixed values, as the host's number conversions and the
// dialog manager's number fields read and write it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host/host_types.h"

namespace minihost {

// Sign, integer part, then a point and up to 4 fraction digits, rounded, without trailing zeros.
std::string FixedToText(Fixed value);

// "±32767.99998": the range of Fixed values, the host's coordinates among
// them, as messages write it.
std::string FixedRangeText();

// Optional sign, digits, optional point and fraction digits, surrounded by
// optional spaces; nullopt when the text is anything else.
std::optional<Fixed> TextToFixed(std::string_view text);

// The Fixed nearest to the decimal number made of `digits` (no sign, no point)
// with the point before digits[point] (point may be negative or past the end),
// halves away from zero, saturated to the Fixed range. Exact for any length.
Fixed FixedFromDecimal(bool negative, std::string_view digits, ptrdiff_t point);

}  // namespace minihost
