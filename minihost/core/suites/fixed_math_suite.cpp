#include "minihost/core/fixed/fixed_arithmetic.h"
#include "minihost/core/host.h"
#include "minihost/core/suites/served_boundary.h"
#include "minihost/core/suites/served_suites.h"

namespace minihost {

namespace {

// Out of the hot path: a result that leaves the range is rare. The suite
// also serves code that runs without a host, which nothing watches.
[[gnu::cold, gnu::noinline]] void NoteOutOfRange(int64_t exact) {
  if (Host* host = Host::CurrentOrNull()) host->outOfRange().Note(exact);
}

[[gnu::cold, gnu::noinline]] Fixed Saturated(int64_t exact) {
  NoteOutOfRange(exact);
  return Saturate(exact);
}

[[gnu::cold, gnu::noinline]] Fixed DivideByZero(Fixed a) {
  if (Host* host = Host::CurrentOrNull()) host->outOfRange().divisionByZero = true;
  return FixedDiv(a, 0);
}

bool Fits(int64_t value) { return value == static_cast<int32_t>(value); }

Fixed Add(Fixed a, Fixed b) {
  Fixed sum;
  if (__builtin_add_overflow(a, b, &sum)) NoteOutOfRange(static_cast<int64_t>(a) + b);
  return sum;  // wrapped, as FixedAdd gives it
}

[[gnu::cold, gnu::noinline]] Fixed ProductSaturated(int64_t exact) {
  if (Host* host = Host::CurrentOrNull()) host->outOfRange().productCut = true;
  return Saturated(exact);
}

Fixed Mul(Fixed a, Fixed b) {
  int64_t exact = ExactFixedMul(a, b);
  return Fits(exact) ? static_cast<Fixed>(exact) : ProductSaturated(exact);
}

Fixed Div(Fixed a, Fixed b) {
  if (b == 0) return DivideByZero(a);
  int64_t exact = ExactFixedDiv(a, b);
  return Fits(exact) ? static_cast<Fixed>(exact) : Saturated(exact);
}

HostError UnionRect(const FixedRect* a, const FixedRect* b, FixedRect* out) {
  if (HostError refused = Host::Current().calls().Enter(Op::FixedUnionRect)) return refused;
  UnionFixedRect(*a, *b, out);
  return 0;
}

}  // namespace

// Should noting a cut result fail, the result is still the host's arithmetic,
// without the note. The sine and cosine are arithmetic on doubles alone and
// throw nothing.
const FixedMathSuite kFixedMathSuite = {
    .fixedAdd = Served<Add, FixedAdd>,
    .fixedMul = Served<Mul, FixedMul>,
    .fixedDiv = Served<Div, FixedDiv>,
    .fixedSin = Served<FixedSin>,
    .fixedCos = Served<FixedCos>,
    .unionFixedRect = Served<UnionRect>,
};

}  // namespace minihost
