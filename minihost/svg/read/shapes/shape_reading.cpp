#include "minihost/svg/read/shapes/shape_reading.h"

#include <cmath>
#include <cstdio>

#include "minihost/core/fixed/fixed_conversion.h"
#include "minihost/core/fixed/fixed_text.h"
#include "minihost/svg/read/shapes/shape_geometry.h"
#include "minihost/svg/read/xml_names.h"

namespace minihost::svg {

namespace {

std::vector<PathSegment> OnThePage(const ShapeToRead& read, const Subpath& subpath) {
  std::vector<PathSegment> segments;
  segments.reserve(subpath.nodes.size());
  for (const CubicNode& node : subpath.nodes) {
    PathSegment segment{};
    const Geom::Point* points[3] = {&node.anchor, &node.in, &node.out};
    FixedPoint* targets[3] = {&segment.anchor, &segment.inTangent, &segment.outTangent};
    for (int i = 0; i < 3; ++i) {
      Geom::Point page = *points[i] * read.shape.toPage;
      if (!DoubleToFixed(page[0], &targets[i]->h) || !DoubleToFixed(page[1], &targets[i]->v)) {
        double outside = std::fabs(page[0]) > std::fabs(page[1]) ? page[0] : page[1];
        char value[32];
        // Enough digits to tell a value just past the range from its edge.
        std::snprintf(value, sizeof(value), "%.11g", outside);
        throw DrawingError::AtElement(
            read.shape.tagOffset,
            std::string("coordinate ") + value + " is outside the page range " + FixedRangeText());
      }
    }
    segments.push_back(segment);
  }
  return segments;
}

}  // namespace

void TakeFromTree(ShapeToRead& read, std::string_view text, const char* treeText) {
  const pugi::xml_node& element = read.element;
  read.shape.tagOffset = TagOffset(element);
  read.shape.id = element.attribute("id").value();
  if (read.shape.kind != ShapeKind::Path) {
    read.outline = BasicShapeOutline(read.shape.kind, element, read.viewport);
    return;
  }
  pugi::xml_attribute data = element.attribute("d");
  if (!data) return;
  read.hasPathData = true;
  // Parsed in place, a value starts where it stood in the text, right after
  // its quote, and the text's own value runs to the closing one. Character
  // references are left to the parser's decoding.
  const char* value = data.value();
  if (value >= treeText && value < treeText + text.size()) {
    auto begin = static_cast<size_t>(value - treeText);
    char quote = begin > 0 ? text[begin - 1] : '\0';
    size_t end = quote == '"' || quote == '\'' ? text.find(quote, begin) : std::string_view::npos;
    if (end != std::string_view::npos &&
        text.substr(begin, end - begin).find('&') == std::string_view::npos) {
      read.pathDataBegin = begin;
      read.pathDataLength = end - begin;
      return;
    }
  }
  read.pathDataDecoded = true;
  read.decodedPathData = value;
}

void ReadOutline(ShapeToRead& read, std::string_view text) {
  PathGeometry outline = std::move(read.outline);
  size_t tag = read.shape.tagOffset;
  if (read.hasPathData) {
    std::string_view data = read.pathDataDecoded
                                ? std::string_view(read.decodedPathData)
                                : text.substr(read.pathDataBegin, read.pathDataLength);
    outline = ParsePathData(data, tag);
  }
  if (outline.empty()) return;
  double determinant = read.shape.toPage.det();
  // A shape whose transform takes it to a point or a line draws nothing: it stays as it is.
  if (determinant == 0) {
    read.collapsed = true;
    return;
  }
  if (!std::isfinite(determinant)) {
    throw DrawingError::AtElement(
        tag, "its transform cannot be inverted, so it could not be written back");
  }
  for (const Subpath& subpath : outline) {
    if (subpath.nodes.size() > kMaxPathSegments) {
      throw DrawingError::AtElement(tag, "one of its paths has " +
                                             std::to_string(subpath.nodes.size()) +
                                             " segments, more than the host's limit of " +
                                             std::to_string(kMaxPathSegments) + " (NESS)");
    }
    read.subpaths.push_back(OnThePage(read, subpath));
    read.closed.push_back(subpath.closed);
  }
  // Paint that follows the turn is fitted to the shape's points before and after it.
  if (!read.shape.paints.empty()) read.shape.before = read.subpaths;
}

}  // namespace minihost::svg
