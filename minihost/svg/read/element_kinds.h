// The SVG elements that the reader makes art of, by name: what each is to the
// host, and for a basic shape how its outline is read.
#pragma once

#include <array>
#include <string_view>

#include "minihost/svg/path/path_geometry.h"
#include "minihost/svg/svg_document.h"

namespace pugi {
class xml_node;
}

namespace minihost::svg {

enum class ElementRole {
  Group,     // g, a, switch: a group of art
  Viewport,  // a nested svg: a group with a viewport of its own
  Shape,     // a path or a basic shape: path art
  Text,      // text art, which the filter leaves alone
  Image,     // a placed image, likewise
};

struct ElementKind {
  std::string_view name;
  ElementRole role;
  ShapeKind shape = ShapeKind::Path;
  // A basic shape's outline from its attributes; null for a path, whose data is read apart.
  PathGeometry (*outline)(const pugi::xml_node& element, const Viewport& viewport) = nullptr;
  // The attributes that give a basic shape its outline: written back as a
  // path, it gives these up for `d`, and keeps every other.
  std::array<std::string_view, 6> geometry = {};

  // Whether paths that the filter turns can be in it.
  bool HoldsPaths() const { return role == ElementRole::Group || role == ElementRole::Viewport || role == ElementRole::Shape; }
  bool IsGeometry(std::string_view attribute) const;
};

// The kind of the element of that local name; null for one that draws nothing
// by itself (definitions, references, metadata, anything unknown).
const ElementKind* FindElementKind(std::string_view name);

// The kind of element that a shape of this kind is.
const ElementKind& KindOf(ShapeKind shape);

}  // namespace minihost::svg
