// The kinds of SVG element that are drawn as shapes: a path and the basic
// shapes, each with the attributes that give it its outline.
#pragma once

#include <string_view>

namespace minihost::svg {

enum class ShapeKind { Path, Rect, Circle, Ellipse, Line, Polyline, Polygon };

// The element's local name: "path", "rect", ...
std::string_view ElementName(ShapeKind kind);

// The kind of shape an element of that local name is, if it is one.
bool FindShapeKind(std::string_view name, ShapeKind* kind);

// Whether the attribute gives a basic shape of this kind its outline: written
// back as a path, the shape gives these up for `d` and keeps every other.
bool IsGeometryAttribute(ShapeKind kind, std::string_view attribute);

}  // namespace minihost::svg
