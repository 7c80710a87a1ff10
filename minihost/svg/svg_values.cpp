/*
 * Reads SVG attribute text: whitespace, numbers, lengths and transform lists. ReadNumber is the
 * shared scanner, and ParseNumberList, ParseLength and ParseTransform each move one offset through
 * the text with it and with the space and separator skippers. A malformed length or transform
 * gives nullopt, while a number list just stops at the first thing that is no number.
 */
#include "minihost/svg/svg_values.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace minihost::svg {

namespace {

void SkipSpaces(std::string_view text, size_t& at) {
  while (at < text.size() && IsSpace(text[at])) ++at;
}

// At most one comma may stand between values, with spaces on either side: "1 , 2" and "1 2" both
// separate, but in "1,,2" the second comma is left for ReadNumber to refuse.
void SkipSeparators(std::string_view text, size_t& at) {
  SkipSpaces(text, at);
  if (at < text.size() && text[at] == ',') ++at;
  SkipSpaces(text, at);
}

// One SVG number at `at`: sign, digits, point, exponent. Moves past it.
std::optional<double> ReadNumber(std::string_view text, size_t& at) {
  size_t start = at;
  size_t i = at;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  // At least one digit is needed on either side of the point: "." or "-" alone fails, while ".5"
  // and "5." read.
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t e = i + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    // An exponent counts only when a digit follows its optional sign, so in "2em" the 'e' is left
    // behind and ParseLength sees the unit "em".
    if (e < text.size() && std::isdigit(static_cast<unsigned char>(text[e]))) {
      while (e < text.size() && std::isdigit(static_cast<unsigned char>(text[e]))) ++e;
      i = e;
    }
  }
  // from_chars takes no leading '+'.
  size_t from = text[start] == '+' ? start + 1 : start;
  double value = 0;
  auto result = std::from_chars(text.data() + from, text.data() + i, value);
  // An out-of-range or non-finite result fails and leaves `at` where it was.
  if (result.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  at = i;
  return value;
}

}  // namespace

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Only ASCII letters fold, so any other byte must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

std::vector<double> ParseNumberList(std::string_view text) {
  std::vector<double> numbers;
  size_t at = 0;
  SkipSpaces(text, at);
  while (at < text.size()) {
    std::optional<double> number = ReadNumber(text, at);
    // The list ends at the first thing that is no number: "1 2 x 3" gives {1, 2}.
    if (!number) break;
    numbers.push_back(*number);
    SkipSeparators(text, at);
  }
  return numbers;
}

std::optional<double> ParseLength(std::string_view text, double percentOf) {
  size_t at = 0;
  SkipSpaces(text, at);
  std::optional<double> number = ReadNumber(text, at);
  if (!number) return std::nullopt;
  size_t end = text.size();
  while (end > at && IsSpace(text[end - 1])) --end;
  // Only trailing spaces are dropped, so the unit must follow the number directly: "5 px" fails.
  std::string_view unit = text.substr(at, end - at);
  struct Unit {
    const char* name;
    double scale;
  };
  // These scales give 96 user units to the inch, and em and ex have fixed sizes: "12pt" gives 12 *
  // 4/3 = 16.
  static const Unit units[] = {{"", 1},    {"px", 1},         {"pt", 4.0 / 3.0},
                               {"pc", 16}, {"mm", 96 / 25.4}, {"cm", 96 / 2.54},
                               {"in", 96}, {"em", 16},        {"ex", 8}};
  for (const Unit& u : units) {
    if (unit == u.name) return *number * u.scale;
  }
  // "50%" with percentOf 200 gives 100; with the default percentOf of 0 it gives 0.
  if (unit == "%") return *number * percentOf / 100;
  return std::nullopt;
}

std::optional<Geom::Affine> ParseTransform(std::string_view text) {
  Geom::Affine result = Geom::identity();
  size_t at = 0;
  SkipSpaces(text, at);
  while (at < text.size()) {
    size_t nameStart = at;
    while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at]))) ++at;
    std::string_view name = text.substr(nameStart, at - nameStart);
    SkipSpaces(text, at);
    if (at >= text.size() || text[at] != '(') return std::nullopt;
    ++at;
    std::vector<double> args;
    SkipSpaces(text, at);
    while (at < text.size() && text[at] != ')') {
      std::optional<double> number = ReadNumber(text, at);
      if (!number) return std::nullopt;
      args.push_back(*number);
      SkipSeparators(text, at);
    }
    // A list that ends before its ')' is malformed.
    if (at >= text.size()) return std::nullopt;
    ++at;
    Geom::Affine step;
    const double toRadians = M_PI / 180;
    // Argument counts must match exactly, so "translate(1 2 3)" fails the whole list.
    if (name == "matrix" && args.size() == 6) {
      step = Geom::Affine(args[0], args[1], args[2], args[3], args[4], args[5]);
    } else if (name == "translate" && (args.size() == 1 || args.size() == 2)) {
      step = Geom::Affine(1, 0, 0, 1, args[0], args.size() == 2 ? args[1] : 0);
    } else if (name == "scale" && (args.size() == 1 || args.size() == 2)) {
      step = Geom::Affine(args[0], 0, 0, args.size() == 2 ? args[1] : args[0], 0, 0);
    } else if (name == "rotate" && (args.size() == 1 || args.size() == 3)) {
      double c = std::cos(args[0] * toRadians);
      double s = std::sin(args[0] * toRadians);
      step = Geom::Affine(c, s, -s, c, 0, 0);
      if (args.size() == 3) {
        // A rotation about (cx, cy): the left factor applies first, so points move by -cx, -cy,
        // turn, then move back.
        step = Geom::Affine(1, 0, 0, 1, -args[1], -args[2]) * step *
               Geom::Affine(1, 0, 0, 1, args[1], args[2]);
      }
    } else if (name == "skewX" && args.size() == 1) {
      // skewX(a) gives x' = x + tan(a) y, and skewY gives y' = y + tan(a) x.
      step = Geom::Affine(1, 0, std::tan(args[0] * toRadians), 1, 0, 0);
    } else if (name == "skewY" && args.size() == 1) {
      step = Geom::Affine(1, std::tan(args[0] * toRadians), 0, 1, 0, 0);
    } else {
      return std::nullopt;
    }
    // Each transform of the list applies before the ones to its left.
    result = step * result;
    SkipSeparators(text, at);
  }
  // A product that overflows in any coefficient fails the whole list.
  for (int i = 0; i < 6; ++i) {
    if (!std::isfinite(result[i])) return std::nullopt;
  }
  return result;
}

}  // namespace minihost::svg
