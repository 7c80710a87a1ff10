// The outlines of SVG's basic shapes as path geometry.
#pragma once

#include <pugixml.hpp>

#include "minihost/svg/path_geometry.h"

namespace minihost::svg {

struct Viewport {
  double width = 0;
  double height = 0;
};

// rect, circle, ellipse, line, polyline and polygon; empty when the shape draws nothing.
PathGeometry RectGeometry(const pugi::xml_node& rect, const Viewport& viewport);
PathGeometry CircleGeometry(const pugi::xml_node& circle, const Viewport& viewport);
PathGeometry EllipseGeometry(const pugi::xml_node& ellipse, const Viewport& viewport);
PathGeometry LineGeometry(const pugi::xml_node& line, const Viewport& viewport);
PathGeometry PolyGeometry(const pugi::xml_node& poly, bool closed);

// The attributes that give a basic shape its geometry, replaced by `d` when it becomes a path.
bool IsGeometryAttribute(std::string_view name);

}  // namespace minihost::svg
