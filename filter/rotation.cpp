/*
 * Turns angles given in turns into 16.16 cosines and sines through the host's FixedMath suite, and
 * rotates points with them about X, then Y, then Z. MakeRotation makes the six trig calls once, so
 * callers can reuse one Rotation over many points.
 */
#include "filter/rotation.h"

#include "framework/suite_table.h"

namespace {

constexpr Fixed kTwo = 0x20000;
constexpr Fixed kPi = 0x3243F;

// A 2.30 Fract rounded to 16.16, halves upwards.
Fixed FractToFixed(Fract value) { return (value + 0x2000) >> 14; }

Fixed TurnsToRadians(Fixed turns) {
  return sFixedMath->fixedMul(sFixedMath->fixedMul(turns, kTwo), kPi);
}

}  // namespace

// FractToFixed goes from 2.30 to 16.16 by dropping 14 bits; 0x2000 is half of the last step kept.
Fixed CosTurns(Fixed turns) { return FractToFixed(sFixedMath->fixedCos(TurnsToRadians(turns))); }

Fixed SinTurns(Fixed turns) { return FractToFixed(sFixedMath->fixedSin(TurnsToRadians(turns))); }

Rotation MakeRotation(Fixed ax, Fixed ay, Fixed az) {
  return Rotation{CosTurns(ax), SinTurns(ax), CosTurns(ay), SinTurns(ay), CosTurns(az), SinTurns(az)};
}

void RotatePoint(Fixed* x, Fixed* y, Fixed* z, const Rotation& r) {
  const FixedMathSuite& m = *sFixedMath;
  Fixed y1 = m.fixedAdd(m.fixedMul(r.cosX, *y), Negate(m.fixedMul(r.sinX, *z)));
  Fixed z1 = m.fixedAdd(m.fixedMul(r.sinX, *y), m.fixedMul(r.cosX, *z));
  // The line for *z below reads the old *x, so it must be written before *x is overwritten.
  Fixed x1 = m.fixedAdd(m.fixedMul(r.cosY, *x), m.fixedMul(r.sinY, z1));
  *z = m.fixedAdd(m.fixedMul(r.cosY, z1), Negate(m.fixedMul(r.sinY, *x)));
  *x = m.fixedAdd(m.fixedMul(r.cosZ, x1), Negate(m.fixedMul(r.sinZ, y1)));
  *y = m.fixedAdd(m.fixedMul(r.sinZ, x1), m.fixedMul(r.cosZ, y1));
}

void RotatePoint(Fixed* x, Fixed* y, Fixed* z, Fixed ax, Fixed ay, Fixed az) {
  RotatePoint(x, y, z, MakeRotation(ax, ay, az));
}

