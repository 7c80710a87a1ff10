/*
 * Maps an SVG element's local name to its role: shape names are tried first through FindShapeKind,
 * then a short table of the other roles, and a name in neither gives nullopt.
 */
#include "minihost/svg/read/element_kinds.h"

namespace minihost::svg {

namespace {

struct NamedKind {
  std::string_view name;
  ElementRole role;
};

// Shapes are found by their own names (shape_kind.h).
constexpr NamedKind kOtherKinds[] = {
    {"g", ElementRole::Group},      {"a", ElementRole::Group},   {"switch", ElementRole::Group},
    {"svg", ElementRole::Viewport}, {"text", ElementRole::Text}, {"image", ElementRole::Image},
    {"use", ElementRole::Clone},
};

}  // namespace

std::optional<ElementKind> FindElementKind(std::string_view name) {
  ShapeKind shape;
  if (FindShapeKind(name, &shape)) return ElementKind{ElementRole::Shape, shape};
  for (const NamedKind& kind : kOtherKinds) {
    // The match is exact and case-sensitive.
    if (kind.name == name) return ElementKind{kind.role};
  }
  return std::nullopt;
}

}  // namespace minihost::svg
