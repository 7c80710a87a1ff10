/*
 * Names each operation for reports and decides when a planned refusal fires. A plan stores its
 * target as an absolute call number, adding the count so far, so the n of a plan counts from the
 * moment it is made.
 */
#include "minihost/core/host_calls.h"

#include <cstdio>

namespace minihost {

namespace {
#define MINIHOST_OP_NAME(name, refusable) #name,
const char* const kOpNames[] = {MINIHOST_OPERATIONS(MINIHOST_OP_NAME)};
#undef MINIHOST_OP_NAME
}  // namespace

const char* OpName(Op op) { return kOpNames[static_cast<int>(op)]; }

HostError HostCalls::Refusal(Op op, uint64_t nthOfOp, uint64_t nthOfAny) {
  // Example: RefuseNthCallOf(op, 2, code) while count(op) is 5 stores nth 7; the seventh call of
  // op overall, the second one from then, is refused.
  bool hit = plan_.anyOp ? nthOfAny == plan_.nth : (op == plan_.op && nthOfOp == plan_.nth);
  if (!hit) return 0;
  // A plan fires once; later calls are served until a new plan is made.
  plan_.active = false;
  fired_ = true;
  refusedOp_ = op;
  return plan_.code;
}

void HostCalls::ResetCounts() {
  counts_.fill(0);
  refusableCalls_ = 0;
}

void HostCalls::RefuseNthCallOf(Op op, uint64_t n, HostError code) {
  plan_ = Plan{true, false, op, n + count(op), code};
  fired_ = false;
}

void HostCalls::RefuseNthCall(uint64_t n, HostError code) {
  plan_ = Plan{true, true, Op::Count, n + refusableCalls_, code};
  fired_ = false;
}

void HostCalls::NoteFault(HostError code, const char* what) noexcept {
  ++faultCount_;
  lastFault_.code = code;
  std::snprintf(lastFault_.what, sizeof(lastFault_.what), "%s", what);
}

}  // namespace minihost
