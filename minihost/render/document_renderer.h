// Pictures of a drawing in the host: its shapes as they were read and as the
// filter left them, side by side, in a PNG file.
#pragma once

#include <string>
#include <vector>

#include "minihost/svg/svg_document.h"

namespace minihost::render {

// The paths of every shape of a drawing as they stand when it is taken, in
// the drawing's order: taken before the filter runs, for the "before" half.
struct Outlines {
  struct Path {
    std::vector<PathSegment> segments;
    bool closed = false;
  };
  explicit Outlines(const svg::SvgDocument& drawing);
  std::vector<std::vector<Path>> shapes;
};

// `drawing` was read with its styles. Throws Error when the picture cannot be written.
void RenderBeforeAndAfter(const Outlines& before, const svg::SvgDocument& drawing, const std::string& pngPath);

}  // namespace minihost::render
