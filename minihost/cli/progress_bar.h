// A progress bar on the terminal, fed by the host's progress reports.
#pragma once

#include <cstdint>
#include <cstdio>

namespace minihost::cli {

class ProgressBar {
 public:
  // Draws on `out` only when it is a terminal and `enabled`.
  ProgressBar(std::FILE* out, bool enabled);
  ~ProgressBar() { Finish(); }
  void Update(int32_t current, int32_t maximum);
  void Finish();

 private:
  std::FILE* out_;
  bool enabled_;
  int shownPermille_ = -1;
  bool drawn_ = false;
};

}  // namespace minihost::cli
