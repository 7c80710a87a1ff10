/*
 * Maps SVG element names to their role, and for basic shapes to a shape kind and the function that
 * reads its geometry, through one fixed table searched in order. The same table answers the
 * reverse question of a shape kind's name.
 */
#include "minihost/svg/element_kinds.h"

#include <algorithm>
#include <iterator>

#include "minihost/svg/shape_geometry.h"

namespace minihost::svg {

namespace {

const ElementKind kElementKinds[] = {
    {"g", ElementRole::Group},
    {"a", ElementRole::Group},
    {"switch", ElementRole::Group},
    {"svg", ElementRole::Viewport},
    {"path", ElementRole::Shape, ShapeKind::Path},
    {"rect", ElementRole::Shape, ShapeKind::Rect, RectGeometry},
    {"circle", ElementRole::Shape, ShapeKind::Circle, CircleGeometry},
    {"ellipse", ElementRole::Shape, ShapeKind::Ellipse, EllipseGeometry},
    {"line", ElementRole::Shape, ShapeKind::Line, LineGeometry},
    {"polyline", ElementRole::Shape, ShapeKind::Polyline, PolylineGeometry},
    {"polygon", ElementRole::Shape, ShapeKind::Polygon, PolygonGeometry},
    {"text", ElementRole::Text},
    {"image", ElementRole::Image},
};

}  // namespace

const ElementKind* FindElementKind(std::string_view name) {
  for (const ElementKind& kind : kElementKinds) {
    // Matches the name exactly and case-sensitively; an unknown name gives nullptr.
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

std::string_view ShapeKindName(ShapeKind shape) {
  for (const ElementKind& kind : kElementKinds) {
    // Only Shape entries carry a meaningful shape kind, so the others are skipped; a kind with no
    // entry gives an empty view.
    if (kind.role == ElementRole::Shape && kind.shape == shape) return kind.name;
  }
  return {};
}

bool IsGeometryAttribute(std::string_view name) {
  static const char* const names[] = {"x", "y", "width", "height", "rx", "ry", "cx", "cy",
                                      "r", "x1", "y1", "x2", "y2", "points"};
  // Linear search over fourteen names; any other attribute, including a namespaced one, does not
  // count as geometry.
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

}  // namespace minihost::svg
