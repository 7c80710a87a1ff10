// Where things are in an XML document's text: the pieces of a start tag, the
// end tag of an element, the line of an offset and the name of the element
// whose start tag is there, found by scanning text that is known to be well
// formed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace minihost::svg {

struct AttributeText {
  size_t begin;  // the whitespace before the name
  size_t nameBegin;
  size_t nameEnd;
  size_t valueBegin;  // inside the quotes
  size_t valueEnd;
  size_t end;  // after the closing quote

  std::string_view Name(std::string_view text) const {
    return text.substr(nameBegin, nameEnd - nameBegin);
  }
  std::string_view Value(std::string_view text) const {
    return text.substr(valueBegin, valueEnd - valueBegin);
  }
};

struct StartTagText {
  size_t begin = 0;  // '<'
  size_t nameEnd = 0;
  size_t attributesEnd = 0;  // where "/>" or ">" begins, after trailing whitespace
  size_t end = 0;            // after '>'
  bool selfClosing = false;
  std::vector<AttributeText> attributes;

  std::string_view Name(std::string_view text) const {
    return text.substr(begin + 1, nameEnd - begin - 1);
  }
  // The attribute of that name as written, the first should the tag repeat
  // it (as an XML parser reads it); nullptr for none.
  const AttributeText* FindAttribute(std::string_view text, std::string_view name) const;
};

// The start tag whose '<' is at `begin`. Throws DrawingError at the end of the text.
StartTagText ScanStartTag(std::string_view text, size_t begin);

// The offset of the "</" that ends the element whose start tag is `tag`; the
// tag must not be self-closing.
size_t FindEndTag(std::string_view text, const StartTagText& tag);

// Where each element inside the element whose start tag is `tag` stands,
// from its '<' to past its end; the tag must not be self-closing.
struct ElementText {
  size_t begin, end;
};
std::vector<ElementText> ChildElements(std::string_view text, const StartTagText& tag);

// The text with its character references ("&#38;", "&#x26;") decoded, and,
// when `predefinedToo`, XML's five predefined entities ("&amp;").
std::string DecodeReferences(std::string_view text, bool predefinedToo);
void AppendUtf8(std::string& out, uint32_t code);

// A text and the places in it that messages name: lines, and elements by
// their start tags. Threads may ask together.
class TextPlaces {
 public:
  explicit TextPlaces(std::string_view text) : text_(text) {}

  // From 1.
  size_t LineOf(size_t offset) const;
  // "path 'logo'", or "rect at line 12" for one without an id.
  std::string ElementLabel(size_t tagOffset) const;

 private:
  std::string_view text_;
  mutable std::vector<size_t> lineStarts_;
  mutable std::once_flag linesCounted_;
};

}  // namespace minihost::svg
