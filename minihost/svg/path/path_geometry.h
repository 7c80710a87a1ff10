// Path geometry as SVG gives it, in an element's own user space: subpaths of
// cubic nodes (an anchor with its incoming and outgoing direction points),
// the form the host's segments take.
#pragma once

#include <2geom/point.h>

#include <string_view>
#include <vector>

namespace minihost::svg {

struct CubicNode {
  Geom::Point in;
  Geom::Point anchor;
  Geom::Point out;
};

struct Subpath {
  std::vector<CubicNode> nodes;
  bool closed = false;
};

using PathGeometry = std::vector<Subpath>;

// Parses SVG path data; lines, quadratic curves and arcs become cubic nodes.
// Throws DrawingError ("invalid path data", or a number out of range) at the
// element whose start tag is at `elementOffset`.
PathGeometry ParsePathData(std::string_view data, size_t elementOffset);

// Appends the nodes of an elliptical arc from `from` to `to` (SVG's endpoint form,
// angle in radians) as cubic pieces of at most a quarter turn each.
void AppendArc(Subpath& subpath, double rx, double ry, double angle, bool largeArc, bool sweep,
               Geom::Point to);

}  // namespace minihost::svg
