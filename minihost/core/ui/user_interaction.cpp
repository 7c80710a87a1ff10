/*
 * Counts progress reports, keeps or passes them on, and answers whether to stop. A stop comes from
 * a scripted report count or a flag set by a signal handler. Once seen, it sticks until EndMessage
 * clears everything.
 */
#include "minihost/core/ui/user_interaction.h"

#include <csignal>

namespace minihost {

namespace {
volatile std::sig_atomic_t cancelSignalled = 0;
}  // namespace

void UserInteraction::Report(int32_t current, int32_t maximum) {
  ++reportsSeen_;
  if (keepReports_) reports_.push_back({current, maximum});
  if (listener_) listener_(current, maximum);
}

bool UserInteraction::Cancelled() {
  // A cancelAtReport_ of 0 means no scripted cancel.
  if (cancelAtReport_ != 0 && reportsSeen_ >= cancelAtReport_) cancelled_ = true;
  if (cancelSignalled) cancelled_ = true;
  return cancelled_;
}

void UserInteraction::CancelAfterReports(uint64_t n) { cancelAtReport_ = reportsSeen_ + n; }

void UserInteraction::RequestCancelFromSignal() { cancelSignalled = 1; }

void UserInteraction::EndMessage() {
  if (!cancelled_) return;
  cancelled_ = false;
  cancelAtReport_ = 0;
  cancelSignalled = 0;
}

}  // namespace minihost
