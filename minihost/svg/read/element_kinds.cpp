#include "minihost/svg/read/element_kinds.h"

#include <algorithm>

#include "minihost/svg/read/shapes/shape_geometry.h"

namespace minihost::svg {

namespace {

const ElementKind kElementKinds[] = {
    {"g", ElementRole::Group},
    {"a", ElementRole::Group},
    {"switch", ElementRole::Group},
    {"svg", ElementRole::Viewport},
    {"path", ElementRole::Shape, ShapeKind::Path},
    {"rect", ElementRole::Shape, ShapeKind::Rect, RectGeometry, {"x", "y", "width", "height", "rx", "ry"}},
    {"circle", ElementRole::Shape, ShapeKind::Circle, CircleGeometry, {"cx", "cy", "r"}},
    {"ellipse", ElementRole::Shape, ShapeKind::Ellipse, EllipseGeometry, {"cx", "cy", "rx", "ry"}},
    {"line", ElementRole::Shape, ShapeKind::Line, LineGeometry, {"x1", "y1", "x2", "y2"}},
    {"polyline", ElementRole::Shape, ShapeKind::Polyline, PolylineGeometry, {"points"}},
    {"polygon", ElementRole::Shape, ShapeKind::Polygon, PolygonGeometry, {"points"}},
    {"text", ElementRole::Text},
    {"image", ElementRole::Image},
};

}  // namespace

const ElementKind* FindElementKind(std::string_view name) {
  for (const ElementKind& kind : kElementKinds) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

const ElementKind& KindOf(ShapeKind shape) {
  for (const ElementKind& kind : kElementKinds) {
    if (kind.role == ElementRole::Shape && kind.shape == shape) return kind;
  }
  return kElementKinds[4];  // every shape kind has its row; this is the path's
}

bool ElementKind::IsGeometry(std::string_view attribute) const {
  return !attribute.empty() && std::find(geometry.begin(), geometry.end(), attribute) != geometry.end();
}

}  // namespace minihost::svg
