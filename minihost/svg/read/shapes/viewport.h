// The viewport that a nested <svg> establishes: where its view box lands in
// its parent's user space, scaled and aligned as its preserveAspectRatio
// says, and the size that lengths in percent inside it refer to.
#pragma once

#include <2geom/affine.h>

#include <array>
#include <optional>
#include <string_view>

namespace minihost::svg {

// The size that lengths in percent refer to.
struct Viewport {
  double width = 0;
  double height = 0;
};

// The element's attributes as written; nullopt for those it does not have.
struct ViewportAttributes {
  std::optional<std::string_view> x, y, width, height, viewBox, preserveAspectRatio;
};

struct EstablishedViewport {
  Geom::Affine toParent;      // its user space to its parent's
  Viewport size;              // what percentages inside it refer to
  bool drawsNothing = false;  // a width, height or view box of zero
};

EstablishedViewport EstablishViewport(const ViewportAttributes& attributes, const Viewport& parent);

// The four numbers of a view box, when it has them and a positive size.
std::optional<std::array<double, 4>> ParseViewBox(std::string_view text);

}  // namespace minihost::svg
