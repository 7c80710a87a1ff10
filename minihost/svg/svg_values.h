// The values of SVG attributes as text: whitespace, numbers, lengths and transforms.
#pragma once

#include <2geom/affine.h>

#include <optional>
#include <string_view>
#include <vector>

namespace minihost::svg {

// Whitespace as SVG and XML write it between values and attributes.
inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The text without the whitespace at either end.
std::string_view Trim(std::string_view text);

// ASCII letters compared without their case, as CSS compares keywords and property names.
inline char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// The transform list of a `transform` attribute; nullopt when it is malformed.
std::optional<Geom::Affine> ParseTransform(std::string_view text);

// A length in user units: a number with an optional unit (px, pt, pc, mm, cm, in,
// em, ex, or % of `percentOf`); nullopt when it is no length.
std::optional<double> ParseLength(std::string_view text, double percentOf = 0);

// Numbers separated by spaces or commas, as far as they read.
std::vector<double> ParseNumberList(std::string_view text);

}  // namespace minihost::svg
