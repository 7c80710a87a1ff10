// The Go run inside minihost (plug-in and host suites, no files) next to a
// plain inline loop that computes the same words; prints their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "bench/inline_go_run.h"
#include "minihost/core/host.h"

namespace {

using namespace minihost;

constexpr int kSegmentsPerPath = 1000;
constexpr Fixed kAngles[3] = {30 << 16, 20 << 16, 10 << 16};
constexpr Fixed kPerspective = 5 << 16;

std::string PluginPath() {
  const char* path = std::getenv("VANTREL_PLUGIN");
  return path != nullptr ? path : VANTREL_PLUGIN_PATH;
}

// A deterministic drawing: wavy closed paths of cubic segments.
std::vector<std::vector<PathSegment>> MakeDrawing(int segments) {
  std::vector<std::vector<PathSegment>> paths;
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<Fixed>((seed >> 8) % (500u << 16));
  };
  for (int done = 0; done < segments; done += kSegmentsPerPath) {
    std::vector<PathSegment> path;
    for (int i = 0; i < kSegmentsPerPath; ++i) {
      path.push_back(PathSegment{{next(), next()}, {next(), next()}, {next(), next()}, i});
    }
    paths.push_back(std::move(path));
  }
  return paths;
}

struct Session {
  explicit Session(int segments) : host(PluginPath()), drawing(MakeDrawing(segments)) {
    host.user().KeepReports(false);
    host.Startup();
    filter = host.filterHandle(0);
    MdHandle& parameters = host.parameters(filter);
    host.memory().NewHandle(64, &parameters);
    int32_t* record = static_cast<int32_t*>(*parameters);
    record[0] = kAngles[0];
    record[2] = kAngles[1];
    record[3] = kAngles[2];
    record[4] = kPerspective;
    for (const auto& segments : drawing) paths.push_back(&host.document().AddPath(segments, true).Select());
  }
  void Reset() {
    for (size_t i = 0; i < paths.size(); ++i) paths[i]->segments() = drawing[i];
  }
  Host host;
  std::vector<std::vector<PathSegment>> drawing;
  std::vector<Art*> paths;
  FilterHandle filter = nullptr;
};

FixedRect DrawingBounds(const std::vector<Art*>& paths) {
  FixedRect bounds = PathBounds(*paths[0]);
  for (Art* path : paths) UnionFixedRect(bounds, PathBounds(*path), &bounds);
  return bounds;
}

void SetSegmentCounter(benchmark::State& state, int64_t segments) {
  // Seconds per segment, shown with an SI prefix (n for nanoseconds).
  state.counters["per_segment"] = benchmark::Counter(
      static_cast<double>(segments), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_GoRunThroughSuites(benchmark::State& state) {
  Session session(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    session.Reset();
    state.ResumeTiming();
    if (session.host.Go(session.filter) != 0) state.SkipWithError("the Go run failed");
  }
  SetSegmentCounter(state, state.range(0));
}

void BM_InlineLoop(benchmark::State& state) {
  std::vector<std::vector<PathSegment>> drawing = MakeDrawing(static_cast<int>(state.range(0)));
  std::vector<std::vector<PathSegment>> work = drawing;
  // The bounds come from the host as in the real run; the loop starts from them.
  Session reference(static_cast<int>(state.range(0)));
  FixedRect bounds = DrawingBounds(reference.paths);
  // Bit for bit what the plug-in computes.
  reference.host.Go(reference.filter);
  vantrel_bench::InlineFrame frame = vantrel_bench::MakeInlineFrame(bounds, kAngles[0], kAngles[1], kAngles[2], kPerspective);
  for (auto& path : work) vantrel_bench::InlineTransform(path, frame);
  for (size_t i = 0; i < work.size(); ++i) {
    if (std::memcmp(work[i].data(), reference.paths[i]->segments().data(), work[i].size() * sizeof(PathSegment)) != 0) {
      state.SkipWithError("the inline loop differs from the plug-in");
      return;
    }
  }
  // The same work as the Go run: the selection's bounds, then every point.
  std::vector<Art*> workPaths;
  for (auto& path : work) workPaths.push_back(&reference.host.document().AddPath(path, true));
  for (auto _ : state) {
    state.PauseTiming();
    for (size_t i = 0; i < workPaths.size(); ++i) workPaths[i]->segments() = drawing[i];
    state.ResumeTiming();
    vantrel_bench::InlineFrame workFrame = vantrel_bench::MakeInlineFrame(
        DrawingBounds(workPaths), kAngles[0], kAngles[1], kAngles[2], kPerspective);
    for (Art* path : workPaths) vantrel_bench::InlineTransform(path->segments(), workFrame);
    benchmark::DoNotOptimize(workPaths.data());
  }
  SetSegmentCounter(state, state.range(0));
}

BENCHMARK(BM_GoRunThroughSuites)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InlineLoop)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Keeps each repetition's CPU time so that the ratios of one run can be
// printed from the medians; CPU time rather than wall time, so that other work
// on the machine does not tilt them.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) times_[run.run_name.str()].push_back(run.GetAdjustedCPUTime());
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[run.run_name.str()] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    for (const char* size : {"100000", "1000000"}) {
      double suites = Median(std::string("BM_GoRunThroughSuites/") + size);
      double inlined = Median(std::string("BM_InlineLoop/") + size);
      if (suites <= 0 || inlined <= 0) continue;
      std::printf("Go run / inline loop at %s segments: %.2f\n", size, suites / inlined);
    }
  }

 private:
  double Median(const std::string& name) const {
    if (auto given = medians_.find(name); given != medians_.end()) return given->second;
    auto found = times_.find(name);
    if (found == times_.end() || found->second.empty()) return 0;
    std::vector<double> times = found->second;
    std::sort(times.begin(), times.end());
    size_t n = times.size();
    return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
  }

  std::map<std::string, std::vector<double>> times_;
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  // Five repetitions unless asked otherwise: one is at the mercy of the machine.
  std::vector<char*> args(argv, argv + argc);
  bool repetitionsGiven = std::any_of(args.begin(), args.end(), [](const char* arg) {
    return std::strncmp(arg, "--benchmark_repetitions", 23) == 0;
  });
  static char kRepetitions[] = "--benchmark_repetitions=5";
  if (!repetitionsGiven) args.push_back(kRepetitions);
  argc = static_cast<int>(args.size());
  args.push_back(nullptr);
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
