/*
 * Converts Fixed values to and from decimal text. Output is rounded to ten-thousandths. Input is
 * parsed into a digit string and a point position. Those are converted exactly with integer
 * arithmetic and no floating point, saturating at the Fixed limits.
 */
#include "minihost/core/fixed/fixed_text.h"

#include <cstdint>
#include <cstdio>

#include "minihost/core/fixed/fixed_conversion.h"

namespace minihost {

std::string FixedToText(Fixed value) {
  bool negative = value < 0;
  // Negated in 64 bits, so the magnitude of INT32_MIN, 2147483648, fits.
  uint64_t magnitude =
      negative ? static_cast<uint64_t>(-static_cast<int64_t>(value)) : static_cast<uint64_t>(value);
  // Ten-thousandths, rounded half away from zero.
  uint64_t scaled = (magnitude * 10000 + 32768) / 65536;
  // For 1.5 (98304): (983040000 + 32768) / 65536 = 15000, so whole is 1 and fraction is 5000,
  // giving "1.5".
  uint64_t whole = scaled / 10000;
  uint64_t fraction = scaled % 10000;
  // A negative value that rounds to zero, such as -1/65536, prints as "0" rather than "-0".
  std::string text = (negative && scaled != 0) ? "-" : "";
  text += std::to_string(whole);
  if (fraction != 0) {
    std::string digits = std::to_string(fraction);
    // Pads to four places: a fraction of 50 becomes "0050", then ".005" once trailing zeros go.
    digits.insert(0, 4 - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  return text;
}

std::string FixedRangeText() {
  char text[32];
  std::snprintf(text, sizeof(text), "\xC2\xB1%.5f", kLargestFixed);
  return text;
}

Fixed FixedFromDecimal(bool negative, std::string_view digits, ptrdiff_t point) {
  size_t first = digits.find_first_not_of('0');
  // Empty or all-zero digits give 0, whatever the sign.
  if (first == std::string_view::npos) return 0;
  digits.remove_prefix(first);
  // The point keeps its place in the number: "000123" with point 4 becomes "123" with point 1,
  // which is 1.23.
  point -= static_cast<ptrdiff_t>(first);
  const int64_t limit = negative ? 0x80000000ll : 0x7FFFFFFFll;
  // Seven or more integer digits means at least a million, beyond any Fixed, so the result is the
  // limit: -2147483648 when negative.
  if (point > 6) return static_cast<Fixed>(negative ? -limit : limit);  // at least a million

  uint64_t whole = 0;
  // Positions past the last digit count as zeros, so "12" with point 4 gives 1200.
  for (ptrdiff_t i = 0; i < point; ++i) {
    whole = whole * 10 +
            (static_cast<size_t>(i) < digits.size() ? static_cast<uint64_t>(digits[i] - '0') : 0);
  }
  // Eighteen fraction digits decide floor(fraction · 2^17) exactly: the digits
  // after them add less than the distance to the next multiple. Then
  // floor(F / 10^18 · 2^17) = floor(F / (2 · 5^18)).
  uint64_t fraction = 0;
  for (ptrdiff_t i = point; i < point + 18; ++i) {
    uint64_t digit = (i >= 0 && static_cast<size_t>(i) < digits.size())
                         ? static_cast<uint64_t>(digits[i] - '0')
                         : 0;
    fraction = fraction * 10 + digit;
  }
  // Eighteen digits stay below 10^18, which fits in 64 bits.
  uint64_t halfUnits = fraction / 7629394531250ull;  // floor(fraction · 131072)
  // For "0.00001": fraction is 10^13, halfUnits is 1 and units is 1. A fraction near 1 can give
  // 65536 units, which carries into the whole part below.
  uint64_t units = (halfUnits + 1) >> 1;             // nearest 1/65536, halves up in magnitude
  uint64_t magnitude = whole * 65536 + units;
  int64_t value =
      magnitude > static_cast<uint64_t>(limit) ? limit : static_cast<int64_t>(magnitude);
  return static_cast<Fixed>(negative ? -value : value);
}

std::optional<Fixed> TextToFixed(std::string_view text) {
  size_t begin = text.find_first_not_of(' ');
  // Only spaces are trimmed; empty or all-space text is refused.
  if (begin == std::string_view::npos) return std::nullopt;
  text = text.substr(begin, text.find_last_not_of(' ') - begin + 1);

  size_t at = 0;
  bool negative = false;
  // A lone sign leaves no digits and is refused below.
  if (text[at] == '+' || text[at] == '-') negative = text[at++] == '-';
  std::string digits;
  ptrdiff_t point = -1;
  for (; at < text.size(); ++at) {
    char c = text[at];
    if (c >= '0' && c <= '9') {
      digits.push_back(c);
    } else if (c == '.' && point < 0) {
      point = static_cast<ptrdiff_t>(digits.size());
    } else {
      return std::nullopt;
    }
  }
  if (digits.empty()) return std::nullopt;
  // With no point, every digit is in the integer part.
  if (point < 0) point = static_cast<ptrdiff_t>(digits.size());
  return FixedFromDecimal(negative, digits, point);
}

}  // namespace minihost
