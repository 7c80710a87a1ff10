// The Go run benchmark for the Windows DLL, where Google Benchmark is not
// built: vantrel.dll beside the program, both runs in every iteration as on
// Linux, the same closing lines. Arguments: the drawing sizes (segments);
// --quick runs each size three times, to see that it works.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "bench/go_run_side_by_side.h"

int main(int argc, char** argv) {
  std::vector<int> sizes;
  bool quick = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) {
      quick = true;
    } else {
      char* end = nullptr;
      long size = std::strtol(argv[i], &end, 10);
      if (*end != 0 || size < 1000 || size > 100000000) {
        std::fprintf(stderr, "go_run_benchmark: not a drawing size from 1000 to 100000000 segments: %s\n", argv[i]);
        return 2;
      }
      sizes.push_back(static_cast<int>(size));
    }
  }
  if (sizes.empty()) sizes = {100000, 1000000};
  const char* plugin = std::getenv("VANTREL_PLUGIN");
  try {
    for (int segments : sizes) {
      vantrel_bench::GoRunSideBySide sideBySide(plugin != nullptr ? plugin : "vantrel.dll", segments);
      int iterations = quick ? 3 : segments >= 1000000 ? 11 : 31;
      for (int i = 0; i < iterations; ++i) {
        if (!sideBySide.Step()) {
          std::fprintf(stderr, "go_run_benchmark: the Go run failed\n");
          return 1;
        }
      }
      if (!sideBySide.Identical()) {
        std::fprintf(stderr, "go_run_benchmark: the inline loop differs from the plug-in\n");
        return 1;
      }
      vantrel_bench::SideBySideFigures figures = sideBySide.Figures();
      std::printf("Go run %.1f ns per segment, inline loop %.1f ns, ratio %.2f, at %d segments\n", figures.goRunNs,
                  figures.inlineNs, figures.ratio, segments);
      std::fflush(stdout);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "go_run_benchmark: %s\n", error.what());
    return 1;
  }
  return 0;
}
