/*
 * Builds one synthetic drawing and loads it twice: into a minihost Host whose first filter runs
 * the plug-in, and into a separate Document for the inline loop. Each Step restores both copies
 * from the kept segments and then times the Go run and the inline loop back to back. Identical
 * compares the two results byte for byte. Figures reduces the recorded samples to medians, so it
 * needs at least one Step first.
 */
#include "bench/go_run_side_by_side.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>

#include "bench/inline_go_run.h"
#include "minihost/core/document/art_bounds.h"
#include "minihost/core/host.h"

namespace vantrel_bench {

namespace {

// Paths come in whole runs of this many segments, so a count that is not a multiple rounds up:
// 1500 gives two paths of 1000.
constexpr int kSegmentsPerPath = 1000;
// Degrees as 16.16 values (30 << 16 is 30.0). Session writes them into the filter's record and
// Step passes them to MakeInlineFrame, so both runs turn by the same angles.
constexpr Fixed kAngles[3] = {30 << 16, 20 << 16, 10 << 16};
constexpr Fixed kPerspective = 5 << 16;

// A deterministic drawing: wavy closed paths of cubic segments.
std::vector<std::vector<PathSegment>> MakeDrawing(int segments) {
  std::vector<std::vector<PathSegment>> paths;
  uint32_t seed = 12345;
  auto next = [&seed]() {
    // A fixed seed gives the same drawing on every run, and the remainder keeps each coordinate
    // from 0 up to 500.0.
    seed = seed * 1103515245u + 12345u;
    return static_cast<Fixed>((seed >> 8) % (500u << 16));
  };
  for (int done = 0; done < segments; done += kSegmentsPerPath) {
    std::vector<PathSegment> path;
    for (int i = 0; i < kSegmentsPerPath; ++i) {
      // Braced initialisation runs the six calls left to right, so the order in which points are
      // filled does not depend on the compiler.
      path.push_back(PathSegment{{next(), next()}, {next(), next()}, {next(), next()}, i});
    }
    paths.push_back(std::move(path));
  }
  return paths;
}

FixedRect DrawingBounds(const std::vector<Art*>& paths) {
  // Needs at least one path. Uniting the first path again in the loop leaves the result unchanged.
  FixedRect bounds = PathBounds(*paths[0]);
  for (Art* path : paths) UnionFixedRect(bounds, PathBounds(*path), &bounds);
  return bounds;
}

// The thread's processor time where the system counts it finely; Windows
// counts it in scheduler ticks of 15.6 ms, so there the time that passed.
double Seconds() {
#ifdef _WIN32
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
#else
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
#endif
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  // For an even count it takes the mean of the middle two: {1, 3, 4, 10} gives 3.5.
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

struct GoRunSideBySide::Session {
  Session(const std::string& pluginPath, int segments) : host(pluginPath), drawing(MakeDrawing(segments)) {
    host.user().KeepReports(false);
    host.Startup();
    filter = host.filterHandle(0);
    MdHandle& parameters = host.parameters(filter);
    // Words 0, 2, 3 and 4 of a fresh 64-byte handle get the three angles and the perspective, the
    // same values Step gives the inline frame.
    host.memory().NewHandle(64, &parameters);
    int32_t* record = static_cast<int32_t*>(*parameters);
    record[0] = kAngles[0];
    record[2] = kAngles[1];
    record[3] = kAngles[2];
    record[4] = kPerspective;
    // Selected, so that the Go run's selection gathering finds them. Index i of paths, drawing and
    // inlined all refer to the same path.
    for (const auto& segments : drawing) paths.push_back(&host.document().AddPath(segments, true).Select());
    // The inline loop's own copy of the drawing, in a document of its own.
    for (const auto& path : drawing) inlined.push_back(&document.AddPath(path, true));
  }
  Host host;
  std::vector<std::vector<PathSegment>> drawing;
  std::vector<Art*> paths;
  FilterHandle filter = nullptr;
  Document document;
  std::vector<Art*> inlined;
};

GoRunSideBySide::GoRunSideBySide(const std::string& pluginPath, int segments)
    : session_(std::make_unique<Session>(pluginPath, segments)), segments_(segments) {}

// Defined here, where Session is complete, because unique_ptr needs the full type to delete it.
GoRunSideBySide::~GoRunSideBySide() = default;

bool GoRunSideBySide::Step() {
  Session& s = *session_;
  for (size_t i = 0; i < s.paths.size(); ++i) {
    // Both runs rewrite points in place, so each iteration starts again from the untransformed
    // drawing; this copying happens before the timed part.
    s.paths[i]->segments() = s.drawing[i];
    s.inlined[i]->segments() = s.drawing[i];
  }
  double start = Seconds();
  if (s.host.Go(s.filter) != 0) return false;
  double middle = Seconds();
  InlineFrame frame = MakeInlineFrame(DrawingBounds(s.inlined), kAngles[0], kAngles[1], kAngles[2], kPerspective);
  for (Art* path : s.inlined) InlineTransform(path->segments(), frame);
  double end = Seconds();
  goRun_.push_back(middle - start);
  inlineLoop_.push_back(end - middle);
  // Go over inline for this iteration: 0.2 s against 0.05 s gives 4.
  ratios_.push_back((middle - start) / (end - middle));
  return true;
}

bool GoRunSideBySide::Identical() const {
  const Session& s = *session_;
  for (size_t i = 0; i < s.paths.size(); ++i) {
    const std::vector<PathSegment>& a = s.paths[i]->segments();
    const std::vector<PathSegment>& b = s.inlined[i]->segments();
    if (a.size() != b.size() || std::memcmp(a.data(), b.data(), a.size() * sizeof(PathSegment)) != 0) return false;
  }
  return true;
}

SideBySideFigures GoRunSideBySide::Figures() const {
  // Converts seconds per segment to nanoseconds: a 0.05 s median over 100000 segments gives 500
  // ns.
  return {Median(goRun_) / segments_ * 1e9, Median(inlineLoop_) / segments_ * 1e9, Median(ratios_)};
}

}  // namespace vantrel_bench
