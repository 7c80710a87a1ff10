#include "minihost/cli/keep_size.h"

#include <algorithm>
#include <cmath>

#include "minihost/core/document/art_bounds.h"
#include "minihost/core/fixed/fixed_arithmetic.h"
#include "minihost/core/fixed/fixed_conversion.h"
#include "plugin/filter/fixed_constants.h"
#include "plugin/filter/rotation_params.h"
#include "plugin/filter/wrapping_arithmetic.h"

namespace minihost::cli {

namespace {

// What the working selection may reach: its coordinates, and the largest
// product the run forms (a normalised coordinate times the focal length),
// stay within a quarter of the Fixed range, so that neither overflows while
// the run has room for the perspective to enlarge what comes near.
constexpr double kWorkingReach = 8192;

// The run's factor k from the perspective, as the run forms it.
Fixed PerspectiveFactor(Fixed perspective) {
  return FixedAdd(FixedMul(perspective, kTenth), kHalf);
}

// Every point of the paths, their handles among them, until `visit` gives false.
template <typename Visit>
bool EveryPoint(const std::vector<Art*>& paths, Visit visit) {
  for (Art* path : paths) {
    for (PathSegment& segment : path->segments()) {
      for (FixedPoint* point : {&segment.anchor, &segment.inTangent, &segment.outTangent}) {
        if (!visit(*point)) return false;
      }
    }
  }
  return true;
}

// False, with the paths partly mapped, when a point would leave the Fixed range.
bool MapPaths(const std::vector<Art*>& paths, const Geom::Affine& map) {
  return EveryPoint(paths, [&map](FixedPoint& point) {
    Geom::Point page = Geom::Point(FixedToDouble(point.h), FixedToDouble(point.v)) * map;
    return DoubleToFixed(page[0], &point.h) && DoubleToFixed(page[1], &point.v);
  });
}

// How far the farthest point lies from `centre` along either axis. A curve's
// handles may lie up to five times as far from the centre of its bounds as
// its bounds reach.
double Farthest(const std::vector<Art*>& paths, Geom::Point centre) {
  double farthest = 0;
  EveryPoint(paths, [&](const FixedPoint& point) {
    farthest = std::max({farthest, std::fabs(FixedToDouble(point.h) - centre[Geom::X]),
                         std::fabs(FixedToDouble(point.v) - centre[Geom::Y])});
    return true;
  });
  return farthest;
}

}  // namespace

KeepSize KeepSize::Prepare(Document& document, const RotationParams& record) {
  KeepSize keep;
  std::optional<FixedRect> all = SelectionBounds(document);
  if (!all) return keep;
  double left = FixedToDouble(all->left), right = FixedToDouble(all->right);
  double top = FixedToDouble(all->top), bottom = FixedToDouble(all->bottom);
  double width = right - left, height = top - bottom;
  if (!(width > 0) || !(height > 0)) return keep;
  // Normalised by half the width, the farthest point lies this far from the centre.
  double reach = std::hypot(width, height) / width;
  double k = FixedToDouble(PerspectiveFactor(record.perspective));
  double focalPerHeight = FixedToDouble(kFocalFactor) / 2 * k;
  double largest = std::min(kWorkingReach / (reach * focalPerHeight * height),
                            kWorkingReach / (std::max(width, height) / 2));
  std::vector<Art*> paths = document.SelectedPaths();
  Geom::Point centre((left + right) / 2, (top + bottom) / 2);
  // Every point, the handles too, is a Fixed at the working scale.
  largest = std::min(largest, kLargestFixed / Farthest(paths, centre));
  // A power of two: scaling by it loses nothing before the run rounds.
  keep.scale_ = std::exp2(std::floor(std::log2(largest)));
  keep.centre_ = centre;
  MapPaths(paths, Geom::Translate(-keep.centre_) * Geom::Scale(keep.scale_));
  return keep;
}

bool KeepSize::MapBack(Document& document, const RotationParams& record) const {
  // The run's frame, from the same Fixed values the run derives it from.
  Fixed width = FixedAdd(record.boundsRight, Negate(record.boundsLeft));
  Fixed topToBottom = FixedAdd(record.boundsBottom, Negate(record.boundsTop));
  Fixed k = PerspectiveFactor(record.perspective);
  Fixed focal = FixedMul(FixedMul(FixedDiv(topToBottom, kTwo), kFocalFactor), k);
  Fixed depth = FixedMul(kMinusFour, k);
  Fixed halfExtent = FixedDiv(width > topToBottom ? width : topToBottom, kTwo);
  Geom::Point origin(FixedToDouble(FixedAdd(record.boundsLeft, FixedDiv(width, kTwo))),
                     FixedToDouble(FixedAdd(record.boundsTop, FixedDiv(topToBottom, kTwo))));
  Geom::Point centre(FixedToDouble(record.centerX), FixedToDouble(record.centerY));
  // At depth 0 the run maps p to origin + runScale (p - centre).
  double runScale = FixedToDouble(focal) / FixedToDouble(depth) / FixedToDouble(halfExtent);
  Geom::Affine fromRun =
      Geom::Translate(-origin) * Geom::Scale(1 / runScale) * Geom::Translate(centre);
  Geom::Affine fromWorking = Geom::Scale(1 / scale_) * Geom::Translate(centre_);
  std::vector<Art*> written;
  for (Art* path : document.Paths()) {
    if (path->written()) written.push_back(path);
  }
  return MapPaths(written, fromRun * fromWorking);
}

}  // namespace minihost::cli
