// The Go run inside minihost (plug-in and host suites, no files) next to a
// plain inline loop that does the same work and computes the same words, one
// after the other in every iteration, so that whatever else the machine does
// falls on both alike. Both benchmark programs (Google Benchmark on Linux, a
// plain one for the DLL under Wine) drive it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vantrel_bench {

struct SideBySideFigures {
  double goRunNs;   // median time per segment
  double inlineNs;  // median time per segment
  double ratio;     // median of the iterations' ratios
};

class GoRunSideBySide {
 public:
  GoRunSideBySide(const std::string& pluginPath, int segments);
  ~GoRunSideBySide();
  GoRunSideBySide(const GoRunSideBySide&) = delete;
  GoRunSideBySide& operator=(const GoRunSideBySide&) = delete;

  // One iteration: both runs on fresh copies of the drawing. False when the
  // Go run fails.
  bool Step();
  // True when the Go run and the inline loop left the same words in every path.
  bool Identical() const;
  SideBySideFigures Figures() const;

 private:
  struct Session;
  std::unique_ptr<Session> session_;
  int segments_;
  std::vector<double> goRun_, inlineLoop_, ratios_;
};

}  // namespace vantrel_bench
