// The Go run through the host suites next to a plain inline loop, under
// Google Benchmark; prints the time per segment of each and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/go_run_side_by_side.h"

namespace {

std::string PluginPath() {
  const char* path = std::getenv("VANTREL_PLUGIN");
  return path != nullptr ? path : VANTREL_PLUGIN_PATH;
}

// Thread CPU time, both runs in every iteration; the ratio is the median of
// the iterations' ratios.
void BM_SideBySide(benchmark::State& state) {
  const int segments = static_cast<int>(state.range(0));
  vantrel_bench::GoRunSideBySide sideBySide(PluginPath(), segments);
  for (auto _ : state) {
    if (!sideBySide.Step()) {
      state.SkipWithError("the Go run failed");
      return;
    }
  }
  if (!sideBySide.Identical()) {
    state.SkipWithError("the inline loop differs from the plug-in");
    return;
  }
  vantrel_bench::SideBySideFigures figures = sideBySide.Figures();
  state.counters["go_run_ns"] = figures.goRunNs;
  state.counters["inline_ns"] = figures.inlineNs;
  state.counters["ratio"] = figures.ratio;
}

BENCHMARK(BM_SideBySide)->Arg(100000)->Iterations(31)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SideBySide)->Arg(1000000)->Iterations(11)->Unit(benchmark::kMillisecond);

// Prints the side-by-side figures once more at the end, plainly.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_name.function_name != "BM_SideBySide" || run.counters.count("ratio") == 0) continue;
      char line[256];
      std::snprintf(line, sizeof(line), "Go run %.1f ns per segment, inline loop %.1f ns, ratio %.2f, at %s segments\n",
                    double(run.counters.at("go_run_ns")), double(run.counters.at("inline_ns")),
                    double(run.counters.at("ratio")), run.run_name.args.c_str());
      summary_ += line;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const { std::printf("%s", summary_.c_str()); }

 private:
  std::string summary_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
