// A drawing's text as an XML tree: checked to be text, its own entities
// expanded, parsed. The tree lives only while the drawing is read; writing
// works on the text itself.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <vector>

#include "minihost/io/file_text.h"
#include "minihost/svg/svg_document.h"

namespace minihost::svg {

struct XmlTree {
  std::vector<EntityUse> entityUses;  // where the file's references to its entities went
  std::unique_ptr<char[]> buffer;     // the text as the parser holds it
  pugi::xml_document xml;

  // Lets the tree and its copy of the text go.
  void Release();
};

// Parses `text`, which becomes the text with the drawing's own entities
// expanded, so that shapes and values that come from them are read, and
// written, like any other. Throws DrawingError when the text is no XML.
std::unique_ptr<XmlTree> ParseXmlTree(io::FileText& text);

}  // namespace minihost::svg
