/*
 * Measures how two SVG texts differ. WorstPointDistance reads both into separate Documents and
 * walks their shapes, paths and segments side by side, keeping the largest gap between matching
 * anchor and tangent points. ComparePictures draws both texts into pixel squares with DrawPixels
 * and counts the pixels that differ visibly, setting apart those that lie in smooth areas of the
 * expected picture. SelectionWidth reads one drawing and returns the width of its SelectionBounds.
 * Every call reads its texts afresh, so calls share no state and may come in any order.
 */
#include "tests/tool/drawing_comparison.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "minihost/core/document/art_bounds.h"
#include "minihost/core/document/document.h"
#include "minihost/core/fixed/fixed_conversion.h"
#include "minihost/render/document_renderer.h"
#include "minihost/svg/read/svg_reader.h"

namespace vantrel_test {

namespace {

// Converts the fixed-point coordinates to doubles, then maps them by fromPage; the identity leaves
// them in page units.
Geom::Point InUserSpace(const FixedPoint& point, const Geom::Affine& fromPage) {
  return Geom::Point(minihost::FixedToDouble(point.h), minihost::FixedToDouble(point.v)) * fromPage;
}

}  // namespace

double WorstPointDistance(const std::string& before, const std::string& after, Units units) {
  // Infinity makes any EXPECT_LE on the result fail when the two drawings do not correspond.
  constexpr double kNoMatch = std::numeric_limits<double>::infinity();
  minihost::Document first, second;
  // Each text is read into its own Document, so the two drawings share nothing.
  auto a = minihost::svg::ReadSvgText(before, "before.svg", first);
  auto b = minihost::svg::ReadSvgText(after, "after.svg", second);
  // Shapes are matched by index alone, so a different count means no match.
  if (a->shapes().size() != b->shapes().size()) return kNoMatch;
  double worst = 0;
  for (size_t i = 0; i < a->shapes().size(); ++i) {
    const minihost::svg::SvgShape& shape = a->shapes()[i];
    const minihost::svg::SvgShape& other = b->shapes()[i];
    if (shape.paths.size() != other.paths.size()) return kNoMatch;
    // For User, the inverse of the shape's toPage maps page points back into that shape's user
    // space; if toPage scales by 2, a gap of 1 on the page becomes 0.5 user units.
    Geom::Affine fromPage = units == Units::User ? shape.toPage.inverse() : Geom::identity();
    for (size_t p = 0; p < shape.paths.size(); ++p) {
      const std::vector<PathSegment>& x = shape.paths[p]->segments();
      const std::vector<PathSegment>& y = other.paths[p]->segments();
      if (x.size() != y.size()) return kNoMatch;
      for (size_t s = 0; s < x.size(); ++s) {
        // Member pointers let one loop measure all three points of each segment.
        for (auto point :
             {&PathSegment::anchor, &PathSegment::inTangent, &PathSegment::outTangent}) {
          double d = Geom::distance(InUserSpace(x[s].*point, fromPage),
                                    InUserSpace(y[s].*point, fromPage));
          worst = std::max(worst, d);
        }
      }
    }
  }
  // Stays 0 when both drawings have no shapes.
  return worst;
}

namespace {

// The 8-bit field of the pixel starting at bit `shift`.
int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// The largest absolute difference over the four byte channels; for 0xFF000000 against 0xFE000010
// the channels differ by 1 and 16, so the result is 16.
int Difference(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift : {0, 8, 16, 24})
    most = std::max(most, std::abs(Channel(a, shift) - Channel(b, shift)));
  return most;
}

}  // namespace

PictureDifference ComparePictures(const std::string& expected, const std::string& actual,
                                  int size) {
  // Visible to the eye; below it, rounding in the rasteriser.
  constexpr int kVisible = 24;
  std::vector<uint32_t> want = minihost::render::DrawPixels({expected, "expected.svg"}, size, size);
  std::vector<uint32_t> got = minihost::render::DrawPixels({actual, "actual.svg"}, size, size);
  PictureDifference result;
  // Row-major index into the size-by-size pixel vectors, computed in size_t so that large squares
  // cannot overflow int.
  auto at = [size](int x, int y) {
    return static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x);
  };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      uint32_t pixel = want[at(x, y)];
      // Only a pixel with all four channels at 255 counts as not drawn.
      if (pixel != 0xFFFFFFFFu) ++result.drawn;
      // A pixel within kVisible (24) on every channel counts as the same.
      if (Difference(pixel, got[at(x, y)]) <= kVisible) continue;
      ++result.differing;
      // Inside: the expected picture is smooth all round it.
      bool inside = x > 0 && y > 0 && x + 1 < size && y + 1 < size;
      // The loops stop at the first neighbour that breaks smoothness.
      for (int dy = -1; inside && dy <= 1; ++dy) {
        for (int dx = -1; inside && dx <= 1; ++dx)
          inside = Difference(pixel, want[at(x + dx, y + dy)]) <= kVisible / 2;
      }
      if (inside) ++result.differingInside;
    }
  }
  return result;
}

double SelectionWidth(const std::string& text) {
  minihost::Document document;
  auto svg = minihost::svg::ReadSvgText(text, "drawing.svg", document);
  std::optional<FixedRect> all = minihost::SelectionBounds(document);
  // No bounds gives a width of 0.
  if (!all) return 0;
  // Width in page units, as right minus left of the bounds.
  return minihost::FixedToDouble(all->right) - minihost::FixedToDouble(all->left);
}

}  // namespace vantrel_test
