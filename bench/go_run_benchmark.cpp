// The Go run inside minihost (plug-in and host suites, no files) next to a
// plain inline loop that does the same work and computes the same words;
// prints the time per segment of each and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "bench/inline_go_run.h"
#include "minihost/core/document/art_bounds.h"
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

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Both side by side, one after the other in every iteration, so that whatever
// else the machine does falls on both alike: the ratio is the median of the
// iterations' ratios. Thread CPU time.
void BM_SideBySide(benchmark::State& state) {
  const int segments = static_cast<int>(state.range(0));
  Session session(segments);
  // The inline loop's own copy of the drawing, in a document of its own.
  Document document;
  std::vector<Art*> inlined;
  for (const auto& path : session.drawing) inlined.push_back(&document.AddPath(path, true));
  std::vector<double> goRun, inlineLoop, ratios;
  for (auto _ : state) {
    session.Reset();
    for (size_t i = 0; i < inlined.size(); ++i) inlined[i]->segments() = session.drawing[i];
    double start = ThreadSeconds();
    if (session.host.Go(session.filter) != 0) {
      state.SkipWithError("the Go run failed");
      return;
    }
    double middle = ThreadSeconds();
    vantrel_bench::InlineFrame frame = vantrel_bench::MakeInlineFrame(
        DrawingBounds(inlined), kAngles[0], kAngles[1], kAngles[2], kPerspective);
    for (Art* path : inlined) vantrel_bench::InlineTransform(path->segments(), frame);
    double end = ThreadSeconds();
    goRun.push_back(middle - start);
    inlineLoop.push_back(end - middle);
    ratios.push_back((middle - start) / (end - middle));
  }
  for (size_t i = 0; i < session.paths.size(); ++i) {
    const std::vector<PathSegment>& a = session.paths[i]->segments();
    const std::vector<PathSegment>& b = inlined[i]->segments();
    if (std::memcmp(a.data(), b.data(), a.size() * sizeof(PathSegment)) != 0) {
      state.SkipWithError("the inline loop differs from the plug-in");
      return;
    }
  }
  state.counters["go_run_ns"] = Median(goRun) / segments * 1e9;
  state.counters["inline_ns"] = Median(inlineLoop) / segments * 1e9;
  state.counters["ratio"] = Median(ratios);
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
