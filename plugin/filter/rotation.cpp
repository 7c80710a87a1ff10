/*
 * Gives cosines and sines of angles in turns as Fixed, through the suite's radian functions.
 * MakeRotation evaluates all six once per rotation.
 */
#include "plugin/filter/rotation.h"

#include "plugin/filter/fixed_constants.h"

namespace {

// A 2.30 Fract rounded to 16.16, halves upwards.
Fixed FractToFixed(Fract value) { return (value + 0x2000) >> 14; }

Fixed TurnsToRadians(Fixed turns) {
  // Computes turns × 2 × π: 0.25 turn gives about 1.5708 radians.
  return sFixedMath->fixedMul(sFixedMath->fixedMul(turns, kTwo), kPi);
}

}  // namespace

Fixed CosTurns(Fixed turns) { return FractToFixed(sFixedMath->fixedCos(TurnsToRadians(turns))); }

Fixed SinTurns(Fixed turns) { return FractToFixed(sFixedMath->fixedSin(TurnsToRadians(turns))); }

Rotation MakeRotation(Fixed ax, Fixed ay, Fixed az) {
  return Rotation{CosTurns(ax), SinTurns(ax), CosTurns(ay), SinTurns(ay), CosTurns(az), SinTurns(az)};
}
