// What the user sees and does while a filter runs: the progress reports and
// the request to stop.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace minihost {

struct ProgressReport {
  int32_t current;
  int32_t maximum;
  bool operator==(const ProgressReport& other) const {
    return current == other.current && maximum == other.maximum;
  }
};

class UserInteraction {
 public:
  void Report(int32_t current, int32_t maximum);
  // Non-zero once the user has asked to stop; stays so for the rest of the message.
  bool Cancelled();

  // A scripted user who asks to stop once `n` more progress reports have come.
  void CancelAfterReports(uint64_t n);
  // Safe to call from a signal handler.
  static void RequestCancelFromSignal();
  // The outermost message has ended: a request to stop has been answered.
  void EndMessage();

  const std::vector<ProgressReport>& reports() const { return reports_; }
  void ClearReports() { reports_.clear(); }
  // Keep every report (tests) or only pass them on (long runs).
  void KeepReports(bool keep) { keepReports_ = keep; }
  void SetReportListener(std::function<void(int32_t, int32_t)> listener) { listener_ = std::move(listener); }

 private:
  std::vector<ProgressReport> reports_;
  bool keepReports_ = true;
  std::function<void(int32_t, int32_t)> listener_;
  uint64_t reportsSeen_ = 0;
  uint64_t cancelAtReport_ = 0;  // 0: no scripted cancel
  bool cancelled_ = false;
};

}  // namespace minihost
