/*
 * Reports which shapes the host has written into and names the collapsed shapes. A shape counts as
 * written when any one of its paths is.
 */
#include "minihost/svg/svg_document.h"

namespace minihost::svg {

bool SvgShape::written() const {
  for (const Art* path : paths) {
    if (path->written()) return true;
  }
  return false;
}

bool ShapeRange::AnyWritten(const std::vector<SvgShape>& shapes) const {
  // The range is half-open, [first, end); end must not exceed shapes.size().
  for (size_t i = first; i < end; ++i) {
    if (shapes[i].written()) return true;
  }
  return false;
}

// places_ is declared after contents_, so it is built from the moved-in contents_ and reads the
// document's own text, not the argument.
SvgDocument::SvgDocument(std::string name, DrawingContents contents)
    : name_(std::move(name)), contents_(std::move(contents)), places_(contents_.text.view()) {}

std::vector<const SvgShape*> SvgDocument::ChangedShapes() const {
  std::vector<const SvgShape*> changed;
  for (const SvgShape& shape : contents_.shapes) {
    if (shape.written()) changed.push_back(&shape);
  }
  return changed;
}

namespace {

std::vector<std::string> Labels(const std::vector<size_t>& tagOffsets, const TextPlaces& places) {
  std::vector<std::string> labels;
  labels.reserve(tagOffsets.size());
  for (size_t offset : tagOffsets) labels.push_back(places.ElementLabel(offset));
  return labels;
}

}  // namespace

std::vector<std::string> SvgDocument::CollapsedShapes() const {
  return Labels(contents_.collapsed, places_);
}

}  // namespace minihost::svg
