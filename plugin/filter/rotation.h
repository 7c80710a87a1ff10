// Rotation of points about the X, Y and Z axes and their perspective
// projection, every step through the host's Fixed Math suite.
#pragma once

#include "host/host_types.h"
#include "plugin/filter/wrapping_arithmetic.h"
#include "plugin/framework/suite_table.h"

// Cosine and sine of an angle in turns (1.0 is a full turn), as Fixed.
Fixed CosTurns(Fixed turns);
Fixed SinTurns(Fixed turns);

// The six values that a rotation by (ax, ay, az) turns uses; each depends on
// its angle alone, so one evaluation serves every point, with the same
// results as evaluating them afresh for each term.
struct Rotation {
  Fixed cosX, sinX, cosY, sinY, cosZ, sinZ;
};
Rotation MakeRotation(Fixed ax, Fixed ay, Fixed az);

// Rotates about X, then Y, then Z: the new point is Rz · Ry · Rx applied to the old.
// Always inline: every point goes through it, and inline its coordinates stay
// in registers between the suite calls instead of going through memory.
[[gnu::always_inline]] inline void RotatePoint(Fixed* x, Fixed* y, Fixed* z, const Rotation& r) {
  const FixedMathSuite& m = *sFixedMath;
  Fixed y1 = m.fixedAdd(m.fixedMul(r.cosX, *y), Negate(m.fixedMul(r.sinX, *z)));
  Fixed z1 = m.fixedAdd(m.fixedMul(r.sinX, *y), m.fixedMul(r.cosX, *z));
  Fixed x1 = m.fixedAdd(m.fixedMul(r.cosY, *x), m.fixedMul(r.sinY, z1));
  *z = m.fixedAdd(m.fixedMul(r.cosY, z1), Negate(m.fixedMul(r.sinY, *x)));
  *x = m.fixedAdd(m.fixedMul(r.cosZ, x1), Negate(m.fixedMul(r.sinZ, y1)));
  *y = m.fixedAdd(m.fixedMul(r.sinZ, x1), m.fixedMul(r.cosZ, y1));
}

// Shifts the depth and projects (x, y) from it onto the plane around the origin;
// a shifted depth of exactly 0 lands on the origin without dividing. Inline:
// every point of every path goes through it.
inline void ProjectPoint(Fixed* x, Fixed* y, Fixed* z, Fixed depthShift, Fixed focal, Fixed originX,
                         Fixed originY) {
  const FixedMathSuite& m = *sFixedMath;
  *z = m.fixedAdd(*z, depthShift);
  if (*z == 0) {
    *x = originX;
    *y = originY;
    return;
  }
  *x = m.fixedAdd(originX, m.fixedDiv(m.fixedMul(*x, focal), *z));
  *y = m.fixedAdd(originY, m.fixedDiv(m.fixedMul(*y, focal), *z));
}

