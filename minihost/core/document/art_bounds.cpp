#include "minihost/core/document/art_bounds.h"

#include <cmath>

#include "minihost/core/fixed/fixed_arithmetic.h"

namespace minihost {

namespace {

// Coordinates stay in Fixed units throughout: scaling by 65536 is exact, so
// rounding to whole units here is rounding to the Fixed grid.
struct Extent {
  double low = INFINITY;
  double high = -INFINITY;
  void Include(double value) {
    if (value < low) low = value;
    if (value > high) high = value;
  }
};

double CubicAt(double p0, double p1, double p2, double p3, double t) {
  double u = 1.0 - t;
  return u * u * u * p0 + 3.0 * u * u * t * p1 + 3.0 * u * t * t * p2 + t * t * t * p3;
}

// Widens `extent` by the interior extrema of one coordinate of a cubic piece.
void IncludeCubicExtrema(double p0, double p1, double p2, double p3, Extent& extent) {
  double a = p1 - p0;
  double b = p2 - p1;
  double c = p3 - p2;
  // B'(t)/3 = (a - 2b + c) t² + 2 (b - a) t + a
  double qa = a - 2.0 * b + c;
  double qb = 2.0 * (b - a);
  double qc = a;
  auto consider = [&](double t) {
    if (t > 0.0 && t < 1.0) extent.Include(CubicAt(p0, p1, p2, p3, t));
  };
  if (qa == 0.0) {
    if (qb != 0.0) consider(-qc / qb);
    return;
  }
  double discriminant = qb * qb - 4.0 * qa * qc;
  if (discriminant < 0.0) return;
  double root = std::sqrt(discriminant);
  consider((-qb + root) / (2.0 * qa));
  consider((-qb - root) / (2.0 * qa));
}

// A piece whose direction points lie within the extent of the anchors stays
// inside it (the curve keeps to the hull of its points): only pieces that
// reach further can widen the bounds, so only they are solved.
void IncludePiece(const PathSegment& from, const PathSegment& to, Extent& x, Extent& y) {
  auto outside = [](const Extent& e, double a, double b) { return a < e.low || a > e.high || b < e.low || b > e.high; };
  if (outside(x, from.outTangent.h, to.inTangent.h)) {
    IncludeCubicExtrema(from.anchor.h, from.outTangent.h, to.inTangent.h, to.anchor.h, x);
  }
  if (outside(y, from.outTangent.v, to.inTangent.v)) {
    IncludeCubicExtrema(from.anchor.v, from.outTangent.v, to.inTangent.v, to.anchor.v, y);
  }
}

Fixed Down(double value) { return Saturate(static_cast<int64_t>(std::floor(value))); }
Fixed Up(double value) { return Saturate(static_cast<int64_t>(std::ceil(value))); }

}  // namespace

FixedRect PathBounds(const Art& path) {
  const std::vector<PathSegment>& segments = path.segments();
  if (segments.empty()) return FixedRect{0, 0, 0, 0};
  Extent x;
  Extent y;
  for (const PathSegment& segment : segments) {
    x.Include(segment.anchor.h);
    y.Include(segment.anchor.v);
  }
  for (size_t i = 0; i + 1 < segments.size(); ++i) IncludePiece(segments[i], segments[i + 1], x, y);
  if (path.closed()) IncludePiece(segments.back(), segments.front(), x, y);
  return FixedRect{Down(x.low), Up(y.high), Up(x.high), Down(y.low)};
}

FixedRect ArtBounds(const Art& art) {
  if (art.IsPath()) return PathBounds(art);
  bool any = false;
  FixedRect bounds{0, 0, 0, 0};
  for (const auto& child : art.children()) {
    FixedRect member = ArtBounds(*child);
    if (any) {
      UnionFixedRect(bounds, member, &bounds);
    } else {
      bounds = member;
      any = true;
    }
  }
  return bounds;
}

std::optional<FixedRect> SelectionBounds(const Document& document) {
  std::vector<Art*> selected = document.SelectedPaths();
  if (selected.empty()) return std::nullopt;
  FixedRect all = ArtBounds(*selected[0]);
  for (const Art* art : selected) UnionFixedRect(all, ArtBounds(*art), &all);
  return all;
}

}  // namespace minihost
