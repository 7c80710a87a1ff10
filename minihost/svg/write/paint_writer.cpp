#include "minihost/svg/write/paint_writer.h"

#include <algorithm>
#include <charconv>

#include "minihost/core/fixed/fixed_conversion.h"
#include "minihost/svg/namespaces.h"
#include "minihost/svg/write/affine_fit.h"

namespace minihost::svg {

namespace {

// A value as an attribute's text, between either kind of quote.
std::string Escaped(std::string_view value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Eight significant digits: the turn is fitted to points held to 16 bits
// of fraction, so more say nothing.
std::string Number(double value) {
  char buffer[32];
  auto result =
      std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 8);
  std::string text(buffer, result.ptr);
  return text == "-0" ? "0" : text;
}

std::string Matrix(const Geom::Affine& m) {
  std::string text = "matrix(";
  for (int i = 0; i < 6; ++i) text += (i == 0 ? "" : " ") + Number(m[i]);
  return text + ")";
}

// How well a turn is known from the points the run wrote, relative to the
// shape's extent: the run holds each point to 16 bits of fraction of half the
// selection's width, and rounds it on the way more than once.
constexpr double kTurnPrecision = 0x1p-14;

// Every point of the paths, in the shape's user space.
std::vector<Geom::Point> UserPoints(const std::vector<const std::vector<PathSegment>*>& paths,
                                    const Geom::Affine& fromPage) {
  std::vector<Geom::Point> points;
  for (const std::vector<PathSegment>* segments : paths) {
    for (const PathSegment& segment : *segments) {
      for (const FixedPoint* point : {&segment.anchor, &segment.inTangent, &segment.outTangent}) {
        points.push_back(Geom::Point(FixedToDouble(point->h), FixedToDouble(point->v)) * fromPage);
      }
    }
  }
  return points;
}

// The shape's turn in its own user space.
Geom::Affine TurnOf(const SvgShape& shape) {
  Geom::Affine fromPage = shape.toPage.inverse();
  std::vector<const std::vector<PathSegment>*> before, after;
  for (const std::vector<PathSegment>& segments : shape.before) before.push_back(&segments);
  for (const Art* path : shape.paths) after.push_back(&path->segments());
  // The run holds a point's place to 16 bits of fraction of half the selection's width.
  return BestFitAffine(UserPoints(before, fromPage), UserPoints(after, fromPage), kTurnPrecision);
}

// Every url() in a style attribute's text that names `id`, in the forms
// the cascade reads: url(#id), url("#id"), url('#id').
void ReplaceUrls(std::string& style, const std::string& id, const std::string& url, bool* found) {
  for (const std::string& old :
       {"url(#" + id + ")", "url(\"#" + id + "\")", "url('#" + id + "')"}) {
    for (size_t at = style.find(old); at != std::string::npos;
         at = style.find(old, at + url.size())) {
      style.replace(at, old.size(), url);
      *found = true;
    }
  }
}

}  // namespace

const std::string* PaintFollower::TagEdits::Replaced(std::string_view name) const {
  for (const auto& [attribute, value] : replaced) {
    if (attribute == name) return &value;
  }
  return nullptr;
}

PaintFollower::TagEdits PaintFollower::Follow(const SvgShape& shape, const StartTagText& tag) {
  TagEdits edits;
  if (shape.paints.empty() || shape.before.size() != shape.paths.size()) return edits;
  Geom::Affine turn = TurnOf(shape);
  std::string_view text = svg_.text();
  const AttributeText* styleAttribute = tag.FindAttribute(text, "style");
  std::string style = styleAttribute ? std::string(styleAttribute->Value(text)) : std::string();
  bool styleChanged = false;
  // One new server for each old one the shape refers to, whichever properties do.
  std::vector<std::pair<std::string, std::string>> renamed;
  for (const PaintReference& reference : shape.paints) {
    auto known = std::find_if(renamed.begin(), renamed.end(),
                              [&](const auto& r) { return r.first == reference.serverId; });
    if (known == renamed.end()) {
      std::string id = NewId(reference.serverId);
      servers_.push_back(ServerText(reference, id, turn));
      known = renamed.insert(renamed.end(), {reference.serverId, id});
    }
    std::string url = "url(#" + known->second + ")";
    bool replacedInStyle = false;
    if (reference.place == PaintReference::Place::StyleAttribute)
      ReplaceUrls(style, reference.serverId, url, &replacedInStyle);
    styleChanged = styleChanged || replacedInStyle;
    if (reference.place == PaintReference::Place::PresentationAttribute) {
      edits.replaced.emplace_back(reference.property, Escaped(reference.ValueWith(url)));
    } else if (!replacedInStyle) {
      // Declared elsewhere, or in a form the text does not show as it is: the
      // shape's own declaration, later in its style, wins.
      std::string declaration = reference.property + ":" + Escaped(reference.ValueWith(url)) +
                                (reference.important ? " !important" : "");
      std::string_view kept = style;
      while (!kept.empty() && (kept.back() == ' ' || kept.back() == ';')) kept.remove_suffix(1);
      style = kept.empty() ? declaration : std::string(kept) + ";" + declaration;
      styleChanged = true;
    }
  }
  if (styleChanged) {
    if (styleAttribute != nullptr) {
      edits.replaced.emplace_back("style", style);
    } else {
      edits.added = " style=\"" + style + "\"";
    }
  }
  return edits;
}

std::string PaintFollower::NewId(const std::string& old) {
  for (int n = 1;; ++n) {
    std::string id = old + "-turned" + (n == 1 ? "" : "-" + std::to_string(n));
    if (svg_.ids().count(id) == 0 &&
        std::find(newIds_.begin(), newIds_.end(), id) == newIds_.end()) {
      newIds_.push_back(id);
      return id;
    }
  }
}

std::string PaintFollower::ServerText(const PaintReference& reference, const std::string& id,
                                      const Geom::Affine& turn) {
  Prefixes();
  std::string_view text = svg_.text();
  std::string name = svgPrefix_ + reference.localName;
  std::string start = "<" + name + " id=\"" + Escaped(id) + "\" " + reference.TransformAttribute() +
                      "=\"" + Matrix(reference.transform * turn) + "\"";
  if (reference.kind != ServerKind::ClipPath) {
    return start + " " + xlinkPrefix_ + ":href=\"#" + Escaped(reference.serverId) + "\"/>";
  }
  // A clip path refers to none: it holds the old one's content, each element
  // with an id by reference, any other as it stands.
  StartTagText old = ScanStartTag(text, reference.serverTag);
  if (const AttributeText* units = old.FindAttribute(text, "clipPathUnits"))
    start += " clipPathUnits=\"" + std::string(units->Value(text)) + "\"";
  start += ">";
  if (!old.selfClosing) {
    for (const ElementText& child : ChildElements(text, old)) {
      StartTagText tag = ScanStartTag(text, child.begin);
      const AttributeText* childId = tag.FindAttribute(text, "id");
      if (childId == nullptr || childId->valueBegin == childId->valueEnd) {
        start.append(text.substr(child.begin, child.end - child.begin));
      } else {
        start += "<" + svgPrefix_ + "use " + xlinkPrefix_ + ":href=\"#" +
                 std::string(childId->Value(text)) + "\"/>";
      }
    }
  }
  return start + "</" + name + ">";
}

// The root's own prefix for SVG's elements, and a prefix it binds to XLink.
void PaintFollower::Prefixes() {
  if (prefixesKnown_) return;
  prefixesKnown_ = true;
  std::string_view text = svg_.text();
  StartTagText root = ScanStartTag(text, svg_.rootTag());
  std::string_view prefix = SplitName(root.Name(text)).prefix;
  svgPrefix_ = prefix.empty() ? "" : std::string(prefix) + ":";
  for (const AttributeText& attribute : root.attributes) {
    QualifiedName name = SplitName(attribute.Name(text));
    if (name.prefix == "xmlns" && attribute.Value(text) == kXlinkNamespace) {
      xlinkPrefix_ = std::string(name.local);
      declareXlink_ = false;
    }
  }
}

std::string PaintFollower::Definitions() const {
  if (servers_.empty()) return {};
  std::string defs = "<" + svgPrefix_ + "defs";
  if (declareXlink_) defs += " xmlns:" + xlinkPrefix_ + "=\"" + std::string(kXlinkNamespace) + "\"";
  defs += ">\n";
  for (const std::string& server : servers_) defs += "  " + server + "\n";
  return defs + "</" + svgPrefix_ + "defs>\n";
}

}  // namespace minihost::svg
