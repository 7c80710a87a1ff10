#include "minihost/svg/write/affine_fit.h"

#include <cmath>

namespace minihost::svg {

namespace {

double Rounded(double value, double grid) { return std::round(value / grid) * grid; }

// The largest power of two not above `value`.
double PowerOfTwoBelow(double value) { return std::exp2(std::floor(std::log2(value))); }

}  // namespace

Geom::Affine BestFitAffine(const std::vector<Geom::Point>& from, const std::vector<Geom::Point>& to,
                           double precision) {
  size_t n = std::min(from.size(), to.size());
  if (n == 0) return Geom::identity();
  // About the means, where the sums stay small and the translation drops out.
  Geom::Point meanFrom(0, 0), meanTo(0, 0);
  for (size_t i = 0; i < n; ++i) {
    meanFrom += from[i];
    meanTo += to[i];
  }
  meanFrom /= static_cast<double>(n);
  meanTo /= static_cast<double>(n);
  double xx = 0, xy = 0, yy = 0, xu = 0, yu = 0, xv = 0, yv = 0;
  for (size_t i = 0; i < n; ++i) {
    Geom::Point p = from[i] - meanFrom, q = to[i] - meanTo;
    xx += p[0] * p[0];
    xy += p[0] * p[1];
    yy += p[1] * p[1];
    xu += p[0] * q[0];
    yu += p[1] * q[0];
    xv += p[0] * q[1];
    yv += p[1] * q[1];
  }
  double a, b, c, d;  // u = a x + c y, v = b x + d y
  double determinant = xx * yy - xy * xy;
  double spread = xx + yy;
  if (determinant > 1e-12 * spread * spread) {
    a = (xu * yy - yu * xy) / determinant;
    c = (yu * xx - xu * xy) / determinant;
    b = (xv * yy - yv * xy) / determinant;
    d = (yv * xx - xv * xy) / determinant;
  } else if (spread > 0) {
    // A turn and a uniform scale: u = s x - t y, v = t x + s y.
    double s = (xu + yv) / spread, t = (xv - yu) / spread;
    a = s;
    c = -t;
    b = t;
    d = s;
  } else {
    a = d = 1;
    b = c = 0;
  }
  double linearGrid = PowerOfTwoBelow(precision);
  a = Rounded(a, linearGrid);
  b = Rounded(b, linearGrid);
  c = Rounded(c, linearGrid);
  d = Rounded(d, linearGrid);
  // The centre of `from` goes where the fit takes it, to within the precision.
  double extent = std::sqrt(spread / static_cast<double>(n));
  double moveGrid = extent > 0 ? PowerOfTwoBelow(precision * extent) : 0;
  Geom::Point move =
      meanTo - Geom::Point(a * meanFrom[0] + c * meanFrom[1], b * meanFrom[0] + d * meanFrom[1]);
  if (moveGrid > 0) move = Geom::Point(Rounded(move[0], moveGrid), Rounded(move[1], moveGrid));
  return Geom::Affine(a, b, c, d, move[0], move[1]);
}

}  // namespace minihost::svg
