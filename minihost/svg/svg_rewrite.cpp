#include <algorithm>
#include <charconv>
#include <cmath>

#include "minihost/core/error.h"
#include "minihost/svg/shape_geometry.h"
#include "minihost/svg/svg_document.h"
#include "minihost/svg/xml_text.h"

namespace minihost::svg {

namespace {

struct Edit {
  size_t begin;
  size_t end;
  std::string text;
};

// Appends the decimal text of `value` with `decimals` fraction digits, without trailing zeros.
void AppendNumber(std::string& out, double value, int decimals) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
  char* end = result.ptr;
  if (decimals > 0) {
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
  }
  std::string_view text(buffer, static_cast<size_t>(end - buffer));
  if (text == "-0") text = "0";
  out.append(text);
}

double ReadBack(const char* begin, const char* end) {
  double value = 0;
  std::from_chars(begin, end, value);
  return value;
}

// Writes the user-space point whose page position is `target`: the shortest
// decimals that read back, through the element's transform, to the same Fixed pair.
void AppendPoint(std::string& out, const FixedPoint& target, const Geom::Affine& toPage, const Geom::Affine& fromPage,
                 const std::string& where) {
  Geom::Point user = Geom::Point(target.h / 65536.0, target.v / 65536.0) * fromPage;
  for (int decimals = 0; decimals <= 12; ++decimals) {
    std::string x, y;
    AppendNumber(x, user[0], decimals);
    AppendNumber(y, user[1], decimals);
    Geom::Point back = Geom::Point(ReadBack(x.data(), x.data() + x.size()), ReadBack(y.data(), y.data() + y.size())) * toPage;
    Fixed h, v;
    if (PageToFixed(back[0], &h) && PageToFixed(back[1], &v) && h == target.h && v == target.v) {
      out += x;
      out += ' ';
      out += y;
      return;
    }
  }
  throw Error(where + ": its coordinates cannot be written so that they read back exactly under its transform");
}

bool IsStraight(const PathSegment& from, const PathSegment& to) {
  return from.outTangent.h == from.anchor.h && from.outTangent.v == from.anchor.v &&
         to.inTangent.h == to.anchor.h && to.inTangent.v == to.anchor.v;
}

// Returns whether the piece was written as a curve.
bool AppendPiece(std::string& out, const PathSegment& from, const PathSegment& to, const Geom::Affine& toPage,
                 const Geom::Affine& fromPage, const std::string& where, bool asCurve = false) {
  bool curve = asCurve || !IsStraight(from, to);
  if (!curve) {
    out += " L ";
  } else {
    out += " C ";
    AppendPoint(out, from.outTangent, toPage, fromPage, where);
    out += ' ';
    AppendPoint(out, to.inTangent, toPage, fromPage, where);
    out += ' ';
  }
  AppendPoint(out, to.anchor, toPage, fromPage, where);
  return curve;
}

bool SameAnchor(const PathSegment& a, const PathSegment& b) {
  return a.anchor.h == b.anchor.h && a.anchor.v == b.anchor.v;
}

// Absolute path data for the shape's paths as they stand in the host's document.
std::string PathData(const SvgShape& shape, const std::string& where) {
  Geom::Affine fromPage = shape.toPage.inverse();
  std::string data;
  for (const Art* path : shape.paths) {
    const std::vector<PathSegment>& segments = path->segments();
    if (segments.empty()) continue;
    if (!data.empty()) data += ' ';
    data += "M ";
    AppendPoint(data, segments[0].anchor, shape.toPage, fromPage, where);
    bool lastWasCurve = false;
    for (size_t i = 1; i < segments.size(); ++i) {
      lastWasCurve = AppendPiece(data, segments[i - 1], segments[i], shape.toPage, fromPage, where);
    }
    if (path->closed()) {
      // A straight way back is the closing itself. A curved one is drawn to the
      // start, and so is a straight one after a curve that ends on the start:
      // a reader takes a curve back to the start as the closing piece.
      bool curvedBack = !IsStraight(segments.back(), segments.front()) ||
                        (segments.size() > 1 && lastWasCurve && SameAnchor(segments.back(), segments.front()));
      if (curvedBack) AppendPiece(data, segments.back(), segments.front(), shape.toPage, fromPage, where, true);
      data += " Z";
    }
  }
  return data;
}

}  // namespace

std::string SvgDocument::TextWithChanges() const {
  std::vector<Edit> edits;
  for (const SvgShape* shape : ChangedShapes()) {
    std::string where = name_ + ": " + shape->label;
    std::string data = PathData(*shape, where);
    size_t begin = static_cast<size_t>(shape->node.offset_debug()) - 1;
    StartTagText tag = ScanStartTag(original_, begin);
    if (shape->kind == ShapeKind::Path) {
      for (const AttributeText& attribute : tag.attributes) {
        if (original_.compare(attribute.nameBegin, attribute.nameEnd - attribute.nameBegin, "d") == 0) {
          edits.push_back({attribute.valueBegin, attribute.valueEnd, data});
        }
      }
      continue;
    }
    // A basic shape becomes a path with the same attributes but those of its geometry.
    std::string name = original_.substr(begin + 1, tag.nameEnd - begin - 1);
    std::string pathName = name.substr(0, name.find(':') == std::string::npos ? 0 : name.find(':') + 1) + "path";
    std::string start = "<" + pathName;
    for (const AttributeText& attribute : tag.attributes) {
      std::string_view attributeName(original_.data() + attribute.nameBegin, attribute.nameEnd - attribute.nameBegin);
      // Its geometry, and any path data it carried, give way to the new path data.
      if (IsGeometryAttribute(attributeName) || attributeName == "d") continue;
      start.append(original_, attribute.begin, attribute.end - attribute.begin);
    }
    start += " d=\"" + data + "\"";
    start.append(original_, tag.attributesEnd, tag.end - tag.attributesEnd);
    edits.push_back({tag.begin, tag.end, start});
    if (!tag.selfClosing) {
      size_t endTag = FindEndTag(original_, tag);
      edits.push_back({endTag + 2, endTag + 2 + name.size(), pathName});
    }
  }
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
  std::string out;
  out.reserve(original_.size() + original_.size() / 4);
  size_t at = 0;
  for (const Edit& edit : edits) {
    out.append(original_, at, edit.begin - at);
    out += edit.text;
    at = edit.end;
  }
  out.append(original_, at, std::string::npos);
  return out;
}

}  // namespace minihost::svg
