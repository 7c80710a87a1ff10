// Reading one shape: what it needs of the XML tree, taken while the tree
// lives, then its outline onto the page in the host's segments, once the
// tree is gone. Any thread may read any shape.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "minihost/svg/path/path_geometry.h"
#include "minihost/svg/read/shapes/viewport.h"
#include "minihost/svg/svg_document.h"

namespace minihost::svg {

// A shape whose place in the document is known and whose outline is read later.
struct ShapeToRead {
  SvgShape shape;          // all but its paths, which come last
  pugi::xml_node element;  // while the tree lives
  Viewport viewport;
  bool locked = false;
  bool chosen = false;
  // Taken from the tree before it goes.
  bool hasPathData = false;
  size_t pathDataBegin = 0;  // a path's data in the file's text...
  size_t pathDataLength = 0;
  bool pathDataDecoded = false;
  std::string decodedPathData;  // ...or as the XML parser decoded its character references
  PathGeometry outline;         // a basic shape's
  // Read on every core once the tree is gone.
  std::vector<std::vector<PathSegment>> subpaths;
  std::vector<bool> closed;
  bool collapsed = false;  // its transform takes it to a point or a line
};

// Takes its place in the text, id and path data or basic outline from the
// tree; `treeText` is the text as the XML parser holds it.
void TakeFromTree(ShapeToRead& read, std::string_view text, const char* treeText);

// Reads its outline onto the page, each subpath a path of segments, or marks
// it collapsed. Throws DrawingError at the shape.
void ReadOutline(ShapeToRead& read, std::string_view text);

}  // namespace minihost::svg
