// The few style properties a picture of a drawing needs: fill, stroke, their
// opacity and width.
#pragma once

#include <optional>
#include <string_view>

namespace minihost::svg {

struct Colour {
  double red = 0, green = 0, blue = 0;
};

struct ShapeStyle {
  std::optional<Colour> fill = Colour{};  // black unless said otherwise
  std::optional<Colour> stroke;
  double strokeWidth = 1;
  double opacity = 1;
  bool evenOdd = false;
};

// A colour as SVG writes it; nullopt for "none". Paint that is no plain
// colour (gradients, patterns) reads as grey.
std::optional<Colour> ParsePaint(std::string_view text);

}  // namespace minihost::svg
