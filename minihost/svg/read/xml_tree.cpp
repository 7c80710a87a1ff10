/*
 * Turns a drawing's text into a pugixml tree. The text is checked, its own entities are expanded
 * into it, and a copy is parsed in place, so the tree points into the XmlTree's own buffer. The
 * buffer must live as long as the tree, which is why Release drops the tree first.
 */
#include "minihost/svg/read/xml_tree.h"

#include <algorithm>

#include "minihost/svg/read/entities.h"

namespace minihost::svg {

namespace {

void CheckIsText(std::string_view text) {
  if (text.empty()) throw DrawingError::InDrawing("not an SVG document (the file is empty)");
  if (text.size() >= 2 &&
      ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF'))) {
    throw DrawingError::InDrawing("UTF-16 text is not supported; save the drawing as UTF-8");
  }
}

}  // namespace

void XmlTree::Release() {
  // The tree goes first, since its nodes point into buffer.
  xml.reset();
  buffer.reset();
}

std::unique_ptr<XmlTree> ParseXmlTree(io::FileText& text) {
  CheckIsText(text.view());
  auto tree = std::make_unique<XmlTree>();
  if (std::optional<ExpandedText> expanded = ExpandEntities(text.view())) {
    // From here on, offsets, including an error's, refer to this expanded text.
    text = io::FileText(expanded->text);
    tree->entityUses = std::move(expanded->uses);
  }
  bool holdsZero = false;
  tree->buffer = text.Copy(&holdsZero);
  if (holdsZero) throw DrawingError::InDrawing("not an SVG document (binary data)");
  pugi::xml_parse_result parsed = tree->xml.load_buffer_inplace(
      tree->buffer.get(), text.size(), pugi::parse_full, pugi::encoding_utf8);
  if (!parsed) {
    size_t offset = std::min(static_cast<size_t>(parsed.offset), text.size());
    throw DrawingError::AtText(offset, "malformed XML", parsed.description());
  }
  return tree;
}

}  // namespace minihost::svg
