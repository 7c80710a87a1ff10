#include <cmath>

#include "minihost/core/fixed/fixed_arithmetic.h"

// Sine and cosine to the nearest Fract, computed the same way to the last bit
// on every build: plain IEEE double operations carrying twice the precision
// (pairs of doubles), no library routine whose last bit may differ between
// systems. The argument x / 65536 is reduced by pi/2 with a three-part pi/2
// whose products with the quadrant number are exact, then a Taylor series runs
// on the reduced argument; the result is rounded to the nearest integer
// multiple of 2^-30, halves away from zero.
namespace minihost {

namespace {

struct Pair {
  double hi, lo;
};

Pair TwoSum(double a, double b) {
  double s = a + b;
  double bb = s - a;
  double error = (a - (s - bb)) + (b - bb);
  return {s, error};
}

Pair QuickTwoSum(double a, double b) {
  double s = a + b;
  return {s, b - (s - a)};
}

// Veltkamp's split and Dekker's product: a·b exactly as hi + lo.
Pair TwoProduct(double a, double b) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  double ta = kSplitter * a;
  double ah = ta - (ta - a), al = a - ah;
  double tb = kSplitter * b;
  double bh = tb - (tb - b), bl = b - bh;
  double p = a * b;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

Pair Add(Pair a, Pair b) {
  Pair s = TwoSum(a.hi, b.hi);
  s.lo += a.lo + b.lo;
  return QuickTwoSum(s.hi, s.lo);
}

Pair Multiply(Pair a, Pair b) {
  Pair p = TwoProduct(a.hi, b.hi);
  p.lo += a.hi * b.lo + a.lo * b.hi;
  return QuickTwoSum(p.hi, p.lo);
}

// pi/2 in three parts of 33 significant bits and a tail: n times each of the
// first three is exact for |n| < 2^20, and |x| < 2^15 keeps n far below that.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624871116645580e-21;
constexpr double kHalfPi3Tail = 8.47842766036889956997e-32;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;

// 1/k! for k = 0 to 27, each as a pair.
struct Factorials {
  Pair inverse[28];
  Factorials() {
    inverse[0] = {1, 0};
    for (int k = 1; k < 28; ++k) {
      // Dividing a pair by a small integer: quotient, then its correction.
      Pair previous = inverse[k - 1];
      double q1 = previous.hi / k;
      Pair product = TwoProduct(q1, k);
      double remainder = ((previous.hi - product.hi) - product.lo) + previous.lo;
      inverse[k] = QuickTwoSum(q1, remainder / k);
    }
  }
};

const Factorials& InverseFactorials() {
  static const Factorials factorials;
  return factorials;
}

// sin r (odd) or cos r (even) for |r| <= pi/4, by its Taylor series.
Pair Series(Pair r, bool odd) {
  const Factorials& f = InverseFactorials();
  Pair r2 = Multiply(r, r);
  int first = odd ? 1 : 0;
  int last = odd ? 27 : 26;
  // Horner from the highest term down, alternating signs.
  Pair sum = f.inverse[last];
  for (int k = last - 2; k >= first; k -= 2) {
    sum = Multiply(sum, r2);
    sum = {-sum.hi, -sum.lo};
    sum = Add(sum, f.inverse[k]);
  }
  return odd ? Multiply(sum, r) : sum;
}

Fract NearestFract(Pair value) {
  constexpr double kFractOne = 1073741824.0;  // 2^30
  Pair v = {value.hi * kFractOne, value.lo * kFractOne};
  double whole = std::floor(v.hi);
  double rest = (v.hi - whole) + v.lo;
  // Halves away from zero: up for positive values, down for negative ones.
  if (rest >= 1) {
    whole += 1;
    rest -= 1;
  } else if (rest < 0) {
    whole -= 1;
    rest += 1;
  }
  bool up = v.hi >= 0 ? rest >= 0.5 : rest > 0.5;
  double rounded = whole + (up ? 1 : 0);
  if (rounded > kFractOne) rounded = kFractOne;
  if (rounded < -kFractOne) rounded = -kFractOne;
  return static_cast<Fract>(rounded);
}

// sin (x / 65536) when `cosine` is false, else cos, as a pair.
Pair SineOrCosine(Fixed radians, bool cosine) {
  double x = radians / 65536.0;
  double n = std::nearbyint(x * kTwoOverPi);
  // x - n·pi/2, exactly enough: the first products are exact, the subtraction
  // of the first is exact, the rest is carried as a pair.
  Pair r = TwoSum(x - n * kHalfPi1, -n * kHalfPi2);
  r = Add(r, TwoSum(-n * kHalfPi3, -n * kHalfPi3Tail));
  // Quadrant: sin(r + q·pi/2) cycles sin, cos, -sin, -cos.
  long quadrant = static_cast<long>(n) & 3;
  if (cosine) quadrant = (quadrant + 1) & 3;
  Pair result = Series(r, quadrant % 2 == 0);
  if (quadrant >= 2) result = {-result.hi, -result.lo};
  return result;
}

}  // namespace

Fract FixedSin(Fixed radians) noexcept { return NearestFract(SineOrCosine(radians, false)); }
Fract FixedCos(Fixed radians) noexcept { return NearestFract(SineOrCosine(radians, true)); }

}  // namespace minihost
