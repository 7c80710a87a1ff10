#include "minihost/svg/svg_document.h"

#include <algorithm>

#include "minihost/svg/read/element_kinds.h"

namespace minihost::svg {

bool PageToFixed(double value, Fixed* fixed) {
  double scaled = value * 65536.0;
  if (!(scaled > -2147483648.5 && scaled < 2147483647.5)) return false;
  // Halves away from zero; the fraction is exact to take. Without branches:
  // with real coordinates the rounding direction is a coin toss.
  auto whole = static_cast<int64_t>(scaled);
  double rest = scaled - static_cast<double>(whole);
  whole += static_cast<int64_t>(rest >= 0.5) - static_cast<int64_t>(rest <= -0.5);
  *fixed = static_cast<Fixed>(whole);
  return true;
}

std::string SvgDocument::LabelOf(const SvgShape& shape) const {
  return Label(KindOf(shape.kind).name, shape.id, shape.tagOffset);
}

std::string SvgDocument::Label(std::string_view kind, std::string_view id, size_t offset) const {
  if (!id.empty()) return std::string(kind) + " '" + std::string(id) + "'";
  return std::string(kind) + " at line " + std::to_string(LineOf(offset));
}

size_t SvgDocument::LineOf(size_t offset) const {
  // Counted once, when a message first needs a line; threads may ask together.
  std::call_once(linesCounted_, [this]() {
    lineStarts_.push_back(0);
    std::string_view text = text_.view();
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') lineStarts_.push_back(i + 1);
    }
  });
  return static_cast<size_t>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) - lineStarts_.begin());
}

std::vector<const SvgShape*> SvgDocument::ChangedShapes() const {
  std::vector<const SvgShape*> changed;
  for (const SvgShape& shape : shapes_) {
    if (shape.written()) changed.push_back(&shape);
  }
  return changed;
}

}  // namespace minihost::svg
