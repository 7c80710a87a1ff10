// The Go run's arithmetic as one plain loop: the same operations in the same
// order with the host's rounding, called inline instead of through suites.
// The yardstick that the suite-driven run is measured against.
#pragma once

#include <vector>

#include "host/ai_suites.h"
#include "minihost/core/fixed_arithmetic.h"

namespace vantrel_bench {

using namespace minihost;

inline Fixed Neg(Fixed v) { return static_cast<Fixed>(0u - static_cast<uint32_t>(v)); }

inline Fixed TurnsTrig(Fixed turns, bool cosine) {
  Fixed radians = FixedMul(FixedMul(turns, 0x20000), 0x3243F);
  Fract f = cosine ? FixedCos(radians) : FixedSin(radians);
  return (f + 0x2000) >> 14;
}

struct InlineFrame {
  Fixed cx, cy, halfExtent, depthShift, focal, originX, originY, left, top;
  Fixed cosX, sinX, cosY, sinY, cosZ, sinZ;
};

// `bounds` is left, top, right, bottom; angles in degrees as Fixed.
inline InlineFrame MakeInlineFrame(const FixedRect& b, Fixed angleX, Fixed angleY, Fixed angleZ, Fixed perspective) {
  InlineFrame f;
  f.cx = FixedDiv(FixedAdd(b.left, b.right), 0x20000);
  f.cy = FixedDiv(FixedAdd(b.top, b.bottom), 0x20000);
  Fixed w = FixedAdd(b.right, Neg(b.left));
  Fixed h = FixedAdd(b.bottom, Neg(b.top));
  f.originX = FixedDiv(w, 0x20000);
  f.originY = FixedDiv(h, 0x20000);
  Fixed k = FixedAdd(FixedMul(perspective, 0x1999), 0x8000);
  f.focal = FixedMul(FixedMul(f.originY, 0x26666), k);
  f.halfExtent = FixedDiv(w > h ? w : h, 0x20000);
  f.depthShift = FixedMul(static_cast<Fixed>(0xFFFC0000), k);
  Fixed ax = FixedDiv(angleX, 0x1680000);
  Fixed ay = FixedDiv(angleY, static_cast<Fixed>(0xFE980000));
  Fixed az = FixedDiv(angleZ, static_cast<Fixed>(0xFE980000));
  f.cosX = TurnsTrig(ax, true);
  f.sinX = TurnsTrig(ax, false);
  f.cosY = TurnsTrig(ay, true);
  f.sinY = TurnsTrig(ay, false);
  f.cosZ = TurnsTrig(az, true);
  f.sinZ = TurnsTrig(az, false);
  f.left = b.left;
  f.top = b.top;
  return f;
}

inline void InlineTransformPoint(FixedPoint& p, const InlineFrame& f) {
  Fixed x = FixedDiv(FixedAdd(p.h, Neg(f.cx)), f.halfExtent);
  Fixed y = FixedDiv(FixedAdd(p.v, Neg(f.cy)), f.halfExtent);
  Fixed z = 0;
  Fixed y1 = FixedAdd(FixedMul(f.cosX, y), Neg(FixedMul(f.sinX, z)));
  Fixed z1 = FixedAdd(FixedMul(f.sinX, y), FixedMul(f.cosX, z));
  Fixed x1 = FixedAdd(FixedMul(f.cosY, x), FixedMul(f.sinY, z1));
  z = FixedAdd(FixedMul(f.cosY, z1), Neg(FixedMul(f.sinY, x)));
  x = FixedAdd(FixedMul(f.cosZ, x1), Neg(FixedMul(f.sinZ, y1)));
  y = FixedAdd(FixedMul(f.sinZ, x1), FixedMul(f.cosZ, y1));
  z = FixedAdd(z, f.depthShift);
  if (z == 0) {
    x = f.originX;
    y = f.originY;
  } else {
    x = FixedAdd(f.originX, FixedDiv(FixedMul(x, f.focal), z));
    y = FixedAdd(f.originY, FixedDiv(FixedMul(y, f.focal), z));
  }
  p.h = FixedAdd(x, f.left);
  p.v = FixedAdd(y, f.top);
}

inline void InlineTransform(std::vector<PathSegment>& segments, const InlineFrame& f) {
  for (PathSegment& s : segments) {
    InlineTransformPoint(s.anchor, f);
    InlineTransformPoint(s.inTangent, f);
    InlineTransformPoint(s.outTangent, f);
  }
}

}  // namespace vantrel_bench
