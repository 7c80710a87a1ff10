// The Go run's arithmetic as one plain loop: the same operations in the same
// order with the host's rounding, called inline instead of through suites.
// The yardstick that the suite-driven run is measured against.
#pragma once

#include <vector>

#include "host/ai_suites.h"
#include "minihost/core/fixed/fixed_arithmetic.h"
#include "plugin/filter/fixed_constants.h"
#include "plugin/filter/wrapping_arithmetic.h"

namespace vantrel_bench {

using namespace minihost;

// Converts turns to radians as turns × 2 × π. The sine or cosine comes back as a 2.30 Fract and is
// rounded to 16.16 with halves going upwards: a Fract of 1 << 30 becomes 0x10000, which is 1.0.
inline Fixed TurnsTrig(Fixed turns, bool cosine) {
  Fixed radians = FixedMul(FixedMul(turns, kTwo), kPi);
  Fract f = cosine ? FixedCos(radians) : FixedSin(radians);
  return (f + 0x2000) >> 14;
}

struct InlineFrame {
  Fixed cx, cy, halfExtent, depthShift, focal, originX, originY, left, top;
  Fixed cosX, sinX, cosY, sinY, cosZ, sinZ;
};

// `bounds` is left, top, right, bottom; angles in degrees as Fixed.
inline InlineFrame MakeInlineFrame(const FixedRect& b, Fixed angleX, Fixed angleY, Fixed angleZ, Fixed perspective) {
  // Y and Z are divided by minus 360 and X by plus 360, so the last two turn the opposite way; 30
  // degrees is a twelfth of a turn. k is the perspective over ten plus a half, so 5 gives about 1,
  // and both the focal length and the depth shift scale with it.
  InlineFrame f;
  f.cx = FixedDiv(FixedAdd(b.left, b.right), kTwo);
  f.cy = FixedDiv(FixedAdd(b.top, b.bottom), kTwo);
  Fixed w = FixedAdd(b.right, Negate(b.left));
  Fixed h = FixedAdd(b.bottom, Negate(b.top));
  f.originX = FixedDiv(w, kTwo);
  f.originY = FixedDiv(h, kTwo);
  Fixed k = FixedAdd(FixedMul(perspective, kTenth), kHalf);
  f.focal = FixedMul(FixedMul(f.originY, kFocalFactor), k);
  // Takes the larger of w and h as signed values.
  f.halfExtent = FixedDiv(w > h ? w : h, kTwo);
  f.depthShift = FixedMul(kMinusFour, k);
  Fixed ax = FixedDiv(angleX, kDegreesPerTurn);
  Fixed ay = FixedDiv(angleY, kMinusDegreesPerTurn);
  Fixed az = FixedDiv(angleZ, kMinusDegreesPerTurn);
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
  Fixed x = FixedDiv(FixedAdd(p.h, Negate(f.cx)), f.halfExtent);
  Fixed y = FixedDiv(FixedAdd(p.v, Negate(f.cy)), f.halfExtent);
  // z starts at zero, so the sinX × z terms vanish. They stay in so that every rounding step
  // matches RotatePoint.
  Fixed z = 0;
  Fixed y1 = FixedAdd(FixedMul(f.cosX, y), Negate(FixedMul(f.sinX, z)));
  Fixed z1 = FixedAdd(FixedMul(f.sinX, y), FixedMul(f.cosX, z));
  Fixed x1 = FixedAdd(FixedMul(f.cosY, x), FixedMul(f.sinY, z1));
  z = FixedAdd(FixedMul(f.cosY, z1), Negate(FixedMul(f.sinY, x)));
  x = FixedAdd(FixedMul(f.cosZ, x1), Negate(FixedMul(f.sinZ, y1)));
  y = FixedAdd(FixedMul(f.sinZ, x1), FixedMul(f.cosZ, y1));
  z = FixedAdd(z, f.depthShift);
  // A point whose depth lands exactly on zero goes to the origin instead of dividing by zero.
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
    // Anchor, then in-tangent, then out-tangent, the same order TransformPath uses.
    InlineTransformPoint(s.anchor, f);
    InlineTransformPoint(s.inTangent, f);
    InlineTransformPoint(s.outTangent, f);
  }
}

}  // namespace vantrel_bench
