// Reading one shape: what it needs of the XML tree, taken while the tree
// lives, then its outline onto the page in the host's segments, once the
// tree is gone. Any thread may read any shape.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "minihost/svg/read/element_kinds.h"
#include "minihost/svg/svg_document.h"

namespace minihost::svg {

// A shape whose place in the document is known and whose outline is read later.
struct ShapeToRead {
  SvgShape shape;  // all but its paths, which come last
  const ElementKind* kind = nullptr;
  pugi::xml_node element;  // while the tree lives
  // Taken from the tree before it goes.
  bool locked = false;
  bool chosen = false;
  bool hasPathData = false;
  size_t pathDataBegin = 0;  // a path's data in the file's text...
  size_t pathDataLength = 0;
  bool pathDataDecoded = false;
  std::string decodedPathData;  // ...or as the XML parser decoded its character references
  Viewport viewport;
  PathGeometry outline;         // a basic shape's
  // Read on every core once the tree is gone.
  std::vector<std::vector<PathSegment>> subpaths;
  std::vector<bool> closed;
  bool collapsed = false;  // its transform takes it to a point or a line
};

// Takes its id, place in the text, lock and path data or basic outline from
// the tree; `treeText` is the text as the XML parser holds it.
void TakeFromTree(ShapeToRead& read, std::string_view text, const char* treeText);

// Reads its outline onto the page, each subpath a path of segments, or marks
// it collapsed. Throws Error naming the shape with `where`.
void ReadOutline(ShapeToRead& read, std::string_view text, const std::function<std::string()>& where);

}  // namespace minihost::svg
