/*
 * Reads an SVG paint value into a Colour whose channels run from 0 to 1. "none" and "transparent"
 * give no colour; hex, rgb() and a short list of names give their colour; anything else reads as
 * kGrey.
 */
#include "minihost/svg/shape_style.h"

#include <charconv>
#include <vector>

#include "minihost/svg/svg_values.h"

namespace minihost::svg {

namespace {

struct NamedColour {
  const char* name;
  unsigned rgb;
};

const NamedColour kNamedColours[] = {
    {"black", 0x000000}, {"white", 0xFFFFFF}, {"red", 0xFF0000},    {"green", 0x008000},  {"blue", 0x0000FF},
    {"yellow", 0xFFFF00}, {"gray", 0x808080}, {"grey", 0x808080},  {"orange", 0xFFA500}, {"purple", 0x800080},
    {"lime", 0x00FF00},  {"navy", 0x000080},  {"teal", 0x008080},  {"silver", 0xC0C0C0}, {"maroon", 0x800000},
    {"olive", 0x808000}, {"aqua", 0x00FFFF},  {"fuchsia", 0xFF00FF}, {"pink", 0xFFC0CB},  {"brown", 0xA52A2A},
};

// Splits 0xRRGGBB into its three bytes and divides each by 255.
Colour FromRgb(unsigned rgb) {
  return Colour{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

const Colour kGrey{0.6, 0.6, 0.6};

}  // namespace

std::optional<Colour> ParsePaint(std::string_view text) {
  text = Trim(text);
  if (text == "none" || text == "transparent") return std::nullopt;
  if (!text.empty() && text[0] == '#') {
    std::string_view hex = text.substr(1);
    unsigned value = 0;
    auto result = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    // Only hex that parses in full and has 3 or 6 digits is a colour; any other length falls
    // through to kGrey.
    if (result.ec == std::errc() && result.ptr == hex.data() + hex.size()) {
      if (hex.size() == 6) return FromRgb(value);
      if (hex.size() == 3) {
        unsigned r = (value >> 8) & 0xF, g = (value >> 4) & 0xF, b = value & 0xF;
        // Each short digit is doubled by multiplying by 17: #f0a gives r=15, g=0, b=10, which
        // become 255, 0 and 170.
        return FromRgb((r * 17) << 16 | (g * 17) << 8 | (b * 17));
      }
    }
    return kGrey;
  }
  if (text.substr(0, 4) == "rgb(") {
    std::vector<double> parts = ParseNumberList(text.substr(4));
    if (parts.size() >= 3) {
      // A single % anywhere makes all three numbers percentages.
      bool percent = text.find('%') != std::string_view::npos;
      double scale = percent ? 100.0 : 255.0;
      return Colour{parts[0] / scale, parts[1] / scale, parts[2] / scale};
    }
    return kGrey;
  }
  for (const NamedColour& named : kNamedColours) {
    if (text == named.name) return FromRgb(named.rgb);
  }
  return kGrey;
}

}  // namespace minihost::svg
