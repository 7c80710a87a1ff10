// The outlines of SVG's basic shapes as path geometry, read from their attributes.
#pragma once

#include <pugixml.hpp>

#include "minihost/svg/path/path_geometry.h"
#include "minihost/svg/read/shapes/viewport.h"
#include "minihost/svg/shape_kind.h"

namespace minihost::svg {

// A rect's, circle's, ellipse's, line's, polyline's or polygon's outline;
// empty when the shape draws nothing (and for a path, whose data is read
// apart). Lengths in percent are of the viewport's size.
PathGeometry BasicShapeOutline(ShapeKind kind, const pugi::xml_node& shape,
                               const Viewport& viewport);

}  // namespace minihost::svg
