#include "minihost/svg/xml_text.h"

#include "minihost/core/error.h"
#include "minihost/svg/svg_values.h"

namespace minihost::svg {

namespace {

size_t Find(std::string_view text, std::string_view what, size_t from) {
  size_t at = text.find(what, from);
  if (at == std::string_view::npos) throw Error("unexpected end of the XML text");
  return at;
}

}  // namespace

StartTagText ScanStartTag(std::string_view text, size_t begin) {
  StartTagText tag;
  tag.begin = begin;
  size_t at = begin + 1;
  while (at < text.size() && !IsSpace(text[at]) && text[at] != '>' && text[at] != '/') ++at;
  tag.nameEnd = at;
  for (;;) {
    size_t spaceBegin = at;
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (at >= text.size()) throw Error("unexpected end of the XML text");
    if (text[at] == '>' || text[at] == '/') {
      tag.attributesEnd = spaceBegin;
      tag.selfClosing = text[at] == '/';
      tag.end = Find(text, ">", at) + 1;
      return tag;
    }
    AttributeText attribute;
    attribute.begin = spaceBegin;
    attribute.nameBegin = at;
    while (at < text.size() && !IsSpace(text[at]) && text[at] != '=') ++at;
    attribute.nameEnd = at;
    at = Find(text, "=", at) + 1;
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (at >= text.size()) throw Error("unexpected end of the XML text");
    char quote = text[at];
    attribute.valueBegin = at + 1;
    attribute.valueEnd = Find(text, std::string_view(&quote, 1), at + 1);
    attribute.end = attribute.valueEnd + 1;
    at = attribute.end;
    tag.attributes.push_back(attribute);
  }
}

size_t FindEndTag(std::string_view text, const StartTagText& tag) {
  int depth = 0;
  size_t at = tag.end;
  for (;;) {
    at = Find(text, "<", at);
    if (text.compare(at, 4, "<!--") == 0) {
      at = Find(text, "-->", at + 4) + 3;
    } else if (text.compare(at, 9, "<![CDATA[") == 0) {
      at = Find(text, "]]>", at + 9) + 3;
    } else if (text.compare(at, 2, "<?") == 0) {
      at = Find(text, "?>", at + 2) + 2;
    } else if (text.compare(at, 2, "</") == 0) {
      if (depth == 0) return at;
      --depth;
      at = Find(text, ">", at) + 1;
    } else {
      StartTagText child = ScanStartTag(text, at);
      if (!child.selfClosing) ++depth;
      at = child.end;
    }
  }
}

}  // namespace minihost::svg
