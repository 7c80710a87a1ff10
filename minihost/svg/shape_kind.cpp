/*
 * Maps shape kinds to element names and to outline attributes through the single kShapes table.
 * Lookups by kind index the table by the enum's value, and lookups by name scan it in order.
 */
#include "minihost/svg/shape_kind.h"

#include <algorithm>
#include <array>

namespace minihost::svg {

namespace {

struct ShapeRow {
  ShapeKind kind;
  std::string_view name;
  std::array<std::string_view, 6> geometry;
};

// Rows must stay in the order of ShapeKind's enumerators, since RowOf indexes this table by the
// enum's value.
constexpr ShapeRow kShapes[] = {
    {ShapeKind::Path, "path", {}},
    {ShapeKind::Rect, "rect", {"x", "y", "width", "height", "rx", "ry"}},
    {ShapeKind::Circle, "circle", {"cx", "cy", "r"}},
    {ShapeKind::Ellipse, "ellipse", {"cx", "cy", "rx", "ry"}},
    {ShapeKind::Line, "line", {"x1", "y1", "x2", "y2"}},
    {ShapeKind::Polyline, "polyline", {"points"}},
    {ShapeKind::Polygon, "polygon", {"points"}},
};

const ShapeRow& RowOf(ShapeKind kind) { return kShapes[static_cast<size_t>(kind)]; }

}  // namespace

std::string_view ElementName(ShapeKind kind) { return RowOf(kind).name; }

bool FindShapeKind(std::string_view name, ShapeKind* kind) {
  for (const ShapeRow& row : kShapes) {
    if (row.name == name) {
      *kind = row.kind;
      return true;
    }
  }
  return false;
}

bool IsGeometryAttribute(ShapeKind kind, std::string_view attribute) {
  const auto& geometry = RowOf(kind).geometry;
  // The empty check matters: the unused slots of geometry hold empty views, so for circle an empty
  // name would otherwise match.
  return !attribute.empty() &&
         std::find(geometry.begin(), geometry.end(), attribute) != geometry.end();
}

}  // namespace minihost::svg
