// The outlines of SVG's basic shapes as path geometry, read from their attributes.
#pragma once

#include <pugixml.hpp>

#include "minihost/svg/path/path_geometry.h"

namespace minihost::svg {

// rect, circle, ellipse, line, polyline and polygon; empty when the shape draws
// nothing. Lengths in percent are of the viewport's size.
PathGeometry RectGeometry(const pugi::xml_node& rect, const Viewport& viewport);
PathGeometry CircleGeometry(const pugi::xml_node& circle, const Viewport& viewport);
PathGeometry EllipseGeometry(const pugi::xml_node& ellipse, const Viewport& viewport);
PathGeometry LineGeometry(const pugi::xml_node& line, const Viewport& viewport);
PathGeometry PolylineGeometry(const pugi::xml_node& polyline, const Viewport& viewport);
PathGeometry PolygonGeometry(const pugi::xml_node& polygon, const Viewport& viewport);

}  // namespace minihost::svg
