#include "minihost/core/fixed/fixed_arithmetic.h"
#include "minihost/core/host.h"
#include "minihost/core/suites/served_suites.h"

namespace minihost {

namespace {

Fixed HOST_API Add(Fixed a, Fixed b) { return FixedAdd(a, b); }
Fixed HOST_API Mul(Fixed a, Fixed b) { return FixedMul(a, b); }
Fixed HOST_API Div(Fixed a, Fixed b) { return FixedDiv(a, b); }
Fract HOST_API Sin(Fixed radians) { return FixedSin(radians); }
Fract HOST_API Cos(Fixed radians) { return FixedCos(radians); }

HostError HOST_API UnionRect(const FixedRect* a, const FixedRect* b, FixedRect* out) {
  if (HostError refused = Host::Current().calls().Enter(Op::FixedUnionRect)) return refused;
  UnionFixedRect(*a, *b, out);
  return 0;
}

}  // namespace

const FixedMathSuite kFixedMathSuite = {
    .fixedAdd = Add,
    .fixedMul = Mul,
    .fixedDiv = Div,
    .fixedSin = Sin,
    .fixedCos = Cos,
    .unionFixedRect = UnionRect,
};

}  // namespace minihost
