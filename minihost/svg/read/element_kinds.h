// The SVG elements that the reader makes art of, by local name, and what
// each is to the host.
#pragma once

#include <optional>
#include <string_view>

#include "minihost/svg/shape_kind.h"

namespace minihost::svg {

enum class ElementRole {
  Group,     // g, a, switch: a group of art
  Viewport,  // a nested svg: a group with a viewport of its own
  Shape,     // a path or a basic shape: path art
  Text,      // text art, which the filter leaves alone
  Image,     // a placed image, likewise
  Clone,     // use: draws what it refers to, which turns where it stands; the clone is left alone
};

struct ElementKind {
  ElementRole role;
  ShapeKind shape = ShapeKind::Path;  // for a shape

  // Whether paths that the filter turns can be in it.
  bool HoldsPaths() const {
    return role == ElementRole::Group || role == ElementRole::Viewport ||
           role == ElementRole::Shape;
  }
};

// The kind of an SVG element of that local name; nullopt for one that draws
// nothing by itself (definitions, metadata, anything unknown).
std::optional<ElementKind> FindElementKind(std::string_view name);

}  // namespace minihost::svg
