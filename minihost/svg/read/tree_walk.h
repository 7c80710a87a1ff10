// The walk over a drawing's XML tree: what it draws, in document order, with
// what each shape needs from the tree: where it lands on the page, whether
// it is shown, and the groups it is in.
#pragma once

#include <limits>
#include <pugixml.hpp>
#include <string>
#include <unordered_set>
#include <vector>

#include "minihost/core/document/document.h"
#include "minihost/svg/read/shapes/shape_reading.h"
#include "minihost/svg/svg_document.h"

namespace minihost::svg {

// The parent of art that goes straight into the document.
constexpr size_t kTopLevel = std::numeric_limits<size_t>::max();

// An art that the walk found, made once every shape's outline is read, so
// that a shape that draws nothing makes none.
struct ArtToMake {
  ArtType type;   // a group, text or image; Path for a shape
  size_t parent;  // the entry of the group that holds it, or kTopLevel
  bool hidden = false;
  bool locked = false;
  size_t shape = 0;  // for a shape: its entry among the shapes to read
};

struct WalkedTree {
  std::vector<ArtToMake> arts;      // in document order
  std::vector<ShapeToRead> shapes;  // likewise
  // Visible text, images and clones, which the filter does not turn: named
  // when they are among what is selected.
  struct LeftAloneNode {
    pugi::xml_node element;
    LeftAloneElement::Kind kind;
  };
  std::vector<LeftAloneNode> leftAlone;
  // Groups with a path effect, their shapes by index among `shapes`.
  std::vector<EffectGroup> effectGroups;
  size_t rootTag = 0;
  // Every id of the drawing, where a shape's paint follows it; else none.
  std::unordered_set<std::string> ids;
};

// Throws DrawingError when the root is no SVG, a transform that matters is
// malformed, or the elements nest too deep.
WalkedTree WalkTree(const pugi::xml_document& xml);

}  // namespace minihost::svg
