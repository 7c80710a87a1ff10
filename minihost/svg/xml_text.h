// Where things are in an XML document's text: the pieces of a start tag and
// the end tag of an element, found by scanning text that is known to be well formed.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace minihost::svg {

struct AttributeText {
  size_t begin;       // the whitespace before the name
  size_t nameBegin;
  size_t nameEnd;
  size_t valueBegin;  // inside the quotes
  size_t valueEnd;
  size_t end;         // after the closing quote

  std::string_view Name(std::string_view text) const { return text.substr(nameBegin, nameEnd - nameBegin); }
};

struct StartTagText {
  size_t begin = 0;  // '<'
  size_t nameEnd = 0;
  size_t attributesEnd = 0;  // where "/>" or ">" begins, after trailing whitespace
  size_t end = 0;            // after '>'
  bool selfClosing = false;
  std::vector<AttributeText> attributes;
};

// The start tag whose '<' is at `begin`.
StartTagText ScanStartTag(std::string_view text, size_t begin);

// The offset of the "</" that ends the element whose start tag is `tag`; the
// tag must not be self-closing.
size_t FindEndTag(std::string_view text, const StartTagText& tag);

}  // namespace minihost::svg
