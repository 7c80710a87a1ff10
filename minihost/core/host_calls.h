// Every operation that minihost serves, counted call by call, with the means
// to refuse one chosen call (fault injection for tests), and the exceptions
// that the boundary stopped (served_boundary.h). The Fixed Math suite's
// arithmetic is the exception: it has no error to give and runs uncounted, as
// it is called for every coordinate.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "host/host_types.h"

namespace minihost {

// X(name, refusable): refusable operations return an error code that can be injected.
#define MINIHOST_OPERATIONS(X)                                                                    \
  X(BasicAcquireSuite, true) X(BasicReleaseSuite, true) X(BasicIsEqual, false)                    \
  X(BlocksAllocate, true) X(BlocksFree, true) X(AccessRelease, true)                              \
  X(MdNewHandle, true) X(MdDisposeHandle, true)                                                   \
  X(FixedUnionRect, true)                                                                         \
  X(ArtGetBounds, true) X(MatchingGetArt, true)                                                   \
  X(PathGetSegmentCount, true) X(PathGetSegments, true) X(PathSetSegments, true)                  \
  X(UserCancelled, false) X(UserUpdateProgress, true) X(UserFixedToString, true)                  \
  X(UserStringToFixed, true) X(FilterAdd, true) X(ADMGetIndexString, true)                        \
  X(DialogModal, true) X(DialogDestroy, true) X(DialogGetUserData, false)                         \
  X(DialogGetBounds, true) X(DialogGetItem, false)                                                \
  X(ItemSetDrawProc, true) X(ItemDefaultDraw, true) X(ItemSetNotifyProc, true)                    \
  X(ItemDefaultNotify, true) X(ItemGetDialog, false) X(ItemShow, true) X(ItemEnable, true)        \
  X(ItemActivate, true) X(ItemSetSize, true) X(ItemInvalidate, true) X(ItemSetText, true)         \
  X(ItemSelectAll, true) X(ItemSetUnits, true) X(ItemSetFixedValue, true)                         \
  X(ItemGetFixedValue, false) X(ItemSetMinFixed, true) X(ItemSetMaxFixed, true)                   \
  X(DrawerGetBounds, true) X(DrawerSetColor, true) X(DrawerDrawLine, true)                        \
  X(DrawerDrawRect, true)

enum class Op : int {
#define MINIHOST_OP_ENUM(name, refusable) name,
  MINIHOST_OPERATIONS(MINIHOST_OP_ENUM)
#undef MINIHOST_OP_ENUM
      Count
};

constexpr int kOpCount = static_cast<int>(Op::Count);

const char* OpName(Op op);

#define MINIHOST_OP_REFUSABLE(name, refusable) refusable,
inline constexpr bool kOpRefusable[] = {MINIHOST_OPERATIONS(MINIHOST_OP_REFUSABLE)};
#undef MINIHOST_OP_REFUSABLE
constexpr bool IsRefusable(Op op) { return kOpRefusable[static_cast<int>(op)]; }

// An exception that a served operation threw, stopped at the boundary.
struct CaughtFault {
  HostError code = 0;  // the host's code for it, which operations that give codes answered
  char what[160] = {};  // its message, cut to fit
};

class HostCalls {
 public:
  // Counts the call; returns the code to refuse it with, or 0 to serve it.
  // Inline: the Path suite enters for every segment.
  HostError Enter(Op op) {
    uint64_t nthOfOp = ++counts_[static_cast<int>(op)];
    if (observer_) observer_(op);
    if (!IsRefusable(op)) return 0;
    uint64_t nthOfAny = ++refusableCalls_;
    if (!plan_.active) return 0;
    return Refusal(op, nthOfOp, nthOfAny);
  }

  uint64_t count(Op op) const { return counts_[static_cast<int>(op)]; }
  // Calls of refusable operations so far: the numbering that RefuseNthCall uses.
  uint64_t refusableCalls() const { return refusableCalls_; }
  void ResetCounts();

  // Refuse the n-th call (from 1, counted from now) of `op` with `code`.
  void RefuseNthCallOf(Op op, uint64_t n, HostError code);
  // Refuse the n-th call (from 1, counted from now) of any refusable operation.
  void RefuseNthCall(uint64_t n, HostError code);
  void ClearRefusal() { plan_ = Plan{}; }
  bool refusalFired() const { return fired_; }
  Op refusedOp() const { return refusedOp_; }

  // Called for every call as it arrives, before it is served; may send nested
  // messages, and may throw, as a failing host would.
  void SetObserver(std::function<void(Op)> observer) { observer_ = std::move(observer); }

  // Allocates nothing: the exception may be std::bad_alloc.
  void NoteFault(HostError code, const char* what) noexcept;
  uint64_t faultCount() const { return faultCount_; }
  const CaughtFault& lastFault() const { return lastFault_; }

 private:
  HostError Refusal(Op op, uint64_t nthOfOp, uint64_t nthOfAny);

  struct Plan {
    bool active = false;
    bool anyOp = false;
    Op op = Op::Count;
    uint64_t nth = 0;
    HostError code = 0;
  };
  std::array<uint64_t, kOpCount> counts_{};
  uint64_t refusableCalls_ = 0;
  Plan plan_;
  std::function<void(Op)> observer_;
  bool fired_ = false;
  Op refusedOp_ = Op::Count;
  uint64_t faultCount_ = 0;
  CaughtFault lastFault_;
};

}  // namespace minihost
