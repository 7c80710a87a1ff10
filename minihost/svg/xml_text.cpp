/*
 * Scans XML text by offsets without building a tree, assuming the text is well formed.
 * ScanStartTag splits a start tag into the spans of its name and attributes. WalkContent skips
 * comments, CDATA, processing instructions and nested elements by counting depth, which serves
 * both FindEndTag and ChildElements. DecodeReferences turns character references, and optionally
 * the five predefined entities, into UTF-8. TextPlaces turns offsets into lines and element labels
 * for messages. Each scan that runs out of text throws DrawingError placed at the text's end.
 */
#include "minihost/svg/xml_text.h"

#include <algorithm>
#include <charconv>

#include "minihost/svg/drawing_error.h"
#include "minihost/svg/namespaces.h"
#include "minihost/svg/svg_values.h"

namespace minihost::svg {

namespace {

// Throws instead of returning npos, so callers can add a delimiter's length to the result without
// checking it first.
size_t Find(std::string_view text, std::string_view what, size_t from) {
  size_t at = text.find(what, from);
  if (at == std::string_view::npos)
    throw DrawingError::AtText(text.size(), "unexpected end of the XML text");
  return at;
}

// The character that the reference at `at` ("&#...;", "&name;") stands for,
// and the length of the reference; false when it stands for none that is asked for.
bool DecodeReference(std::string_view text, size_t at, bool predefinedToo, std::string& out,
                     size_t* length) {
  // The reference runs to the next ';' anywhere later; with none, "&" is copied by the caller as
  // plain text.
  size_t end = text.find(';', at);
  if (end == std::string_view::npos) return false;
  std::string_view name = text.substr(at + 1, end - at - 1);
  *length = end + 1 - at;
  // "&#;" has a one-character name, so it is not numeric; it falls through and matches no entity.
  if (name.size() > 1 && name[0] == '#') {
    // Only a lowercase 'x' selects hex; "&#X26;" fails as decimal and is kept as written.
    bool hex = name[1] == 'x';
    std::string_view digits = name.substr(hex ? 2 : 1);
    uint32_t code = 0;
    auto result =
        std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    // "&#x26;" gives digits "26" in base 16, so code 38, '&'. Rejected: no digits, digits only
    // partly read, a value too big for uint32_t, or a value past the last Unicode code point.
    if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size() ||
        code > 0x10FFFF) {
      return false;
    }
    AppendUtf8(out, code);
    return true;
  }
  if (!predefinedToo) return false;
  static constexpr std::pair<std::string_view, char> kPredefined[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& [entity, character] : kPredefined) {
    if (name == entity) {
      out += character;
      return true;
    }
  }
  return false;
}

}  // namespace

StartTagText ScanStartTag(std::string_view text, size_t begin) {
  StartTagText tag;
  tag.begin = begin;
  size_t at = begin + 1;
  while (at < text.size() && !IsSpace(text[at]) && text[at] != '>' && text[at] != '/') ++at;
  tag.nameEnd = at;
  for (;;) {
    // Keeping where the whitespace starts lets an attribute's span include the space before it,
    // and lets attributesEnd stop before trailing spaces.
    size_t spaceBegin = at;
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (at >= text.size())
      throw DrawingError::AtText(text.size(), "unexpected end of the XML text");
    if (text[at] == '>' || text[at] == '/') {
      tag.attributesEnd = spaceBegin;
      tag.selfClosing = text[at] == '/';
      // The search for '>' starts at the '/' as well, so for "/>" end lands just past '>'.
      tag.end = Find(text, ">", at) + 1;
      return tag;
    }
    AttributeText attribute;
    attribute.begin = spaceBegin;
    attribute.nameBegin = at;
    while (at < text.size() && !IsSpace(text[at]) && text[at] != '=') ++at;
    attribute.nameEnd = at;
    // Finding '=' instead of expecting it next allows spaces around it, as in name = "v".
    at = Find(text, "=", at) + 1;
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (at >= text.size())
      throw DrawingError::AtText(text.size(), "unexpected end of the XML text");
    // Whichever quote opens the value also closes it, so the other quote may appear inside.
    char quote = text[at];
    attribute.valueBegin = at + 1;
    // For <a b="1">: nameEnd 2, the attribute begins 2, name 3..4, value 6..7, end 8; the next
    // pass sees '>' at 8, so attributesEnd 8 and end 9.
    attribute.valueEnd = Find(text, std::string_view(&quote, 1), at + 1);
    attribute.end = attribute.valueEnd + 1;
    at = attribute.end;
    tag.attributes.push_back(attribute);
  }
}

namespace {

// Walks the content of the element whose start tag is `tag`, past text,
// comments, CDATA sections, processing instructions and whole elements,
// counting depth rather than calling itself, so that no nesting, however
// deep, runs out of stack; hands each child element's extent to `child`.
// Returns the offset of the element's end tag.
template <typename Child>
size_t WalkContent(std::string_view text, const StartTagText& tag, Child child) {
  size_t depth = 0;  // of the elements open inside `tag`
  size_t childBegin = 0;
  size_t at = tag.end;
  for (;;) {
    at = Find(text, "<", at);
    // compare clamps the count at the text's end, so a short tail compares unequal instead of
    // throwing.
    if (text.compare(at, 4, "<!--") == 0) {
      at = Find(text, "-->", at + 4) + 3;
    } else if (text.compare(at, 9, "<![CDATA[") == 0) {
      at = Find(text, "]]>", at + 9) + 3;
    } else if (text.compare(at, 2, "<?") == 0) {
      at = Find(text, "?>", at + 2) + 2;
    } else if (text.compare(at, 2, "</") == 0) {
      // At depth 0, the first end tag is the one closing `tag` itself.
      if (depth == 0) return at;
      at = Find(text, ">", at) + 1;
      // A child is reported only when its own end tag brings depth back to 0, so grandchildren are
      // never reported.
      if (--depth == 0) child(ElementText{childBegin, at});
    } else {
      StartTagText inner = ScanStartTag(text, at);
      if (depth == 0) childBegin = at;
      if (!inner.selfClosing) {
        ++depth;
      } else if (depth == 0) {
        // For <g><a/><b><c/></b></g> the children are a, reported here, and b, reported at its end
        // tag; c is skipped.
        child(ElementText{at, inner.end});
      }
      at = inner.end;
    }
  }
}

}  // namespace

const AttributeText* StartTagText::FindAttribute(std::string_view text,
                                                 std::string_view name) const {
  for (const AttributeText& attribute : attributes) {
    // Names compare as written, prefix included, so "xlink:href" must be asked for with its
    // prefix.
    if (attribute.Name(text) == name) return &attribute;
  }
  return nullptr;
}

size_t FindEndTag(std::string_view text, const StartTagText& tag) {
  // The same walk as ChildElements, with children ignored.
  return WalkContent(text, tag, [](const ElementText&) {});
}

std::vector<ElementText> ChildElements(std::string_view text, const StartTagText& tag) {
  std::vector<ElementText> children;
  WalkContent(text, tag, [&](const ElementText& child) { children.push_back(child); });
  return children;
}

// 0xE9 gives C3 A9; 0x20AC gives E2 82 AC. The four-byte branch is right up to 0x10FFFF, the most
// DecodeReference passes.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string DecodeReferences(std::string_view text, bool predefinedToo) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    size_t length = 0;
    if (text[i] == '&' && DecodeReference(text, i, predefinedToo, out, &length)) {
      // Minus one because the loop's ++i adds the last step: for "&#38;" at i, i moves 4 and then
      // 1, just past ';'.
      i += length - 1;
      continue;
    }
    out += text[i];
  }
  return out;
}

size_t TextPlaces::LineOf(size_t offset) const {
  // Counted once, when a message first needs a line.
  std::call_once(linesCounted_, [this]() {
    lineStarts_.push_back(0);
    for (size_t i = 0; i < text_.size(); ++i) {
      if (text_[i] == '\n') lineStarts_.push_back(i + 1);
    }
  });
  return static_cast<size_t>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) -
                             lineStarts_.begin());
}

std::string TextPlaces::ElementLabel(size_t tagOffset) const {
  StartTagText tag = ScanStartTag(text_, tagOffset);
  std::string kind(SplitName(tag.Name(text_)).local);
  if (const AttributeText* attribute = tag.FindAttribute(text_, "id")) {
    // The id is decoded with entities, so "a&amp;b" labels as a&b; an id that decodes to nothing
    // falls back to the line.
    std::string id = DecodeReferences(attribute->Value(text_), true);
    if (!id.empty()) return kind + " '" + id + "'";
  }
  return kind + " at line " + std::to_string(LineOf(tagOffset));
}

}  // namespace minihost::svg
