// Go runs whose every resulting word was derived independently (tests/golden).
#include <array>
#include <utility>

#include "tests/conformance/document_fixture.h"

namespace vantrel_test {
namespace {

using Segment = std::array<uint32_t, 7>;

// One golden case, stored as raw 32-bit words. closed, input, output and progress are indexed by
// path or report order, so closed and output need at least as many entries as input.
struct GoldenRun {
  const char* document;
  const char* run;
  std::array<uint32_t, 3> angles;
  uint32_t perspective;
  uint32_t result;
  std::array<uint32_t, 6> cache;
  std::vector<bool> closed;
  std::vector<std::vector<Segment>> input;
  std::vector<std::vector<Segment>> output;
  std::vector<std::pair<int32_t, int32_t>> progress;
};

// The test loops over every element, so each case added to the included list is run with no other
// change.
const GoldenRun kGoldenRuns[] = {
#include "tests/golden/golden_runs.inc"
};

// Each seven-word segment is anchor h and v, in-tangent h and v, out-tangent h and v, then host
// data. Every word is reinterpreted as signed, so 0xFFFFFFFF becomes -1.
PathSegment FromWords(const Segment& w) {
  auto s = [](uint32_t v) { return static_cast<int32_t>(v); };
  return PathSegment{{s(w[0]), s(w[1])}, {s(w[2]), s(w[3])}, {s(w[4]), s(w[5])}, s(w[6])};
}

// This is the inverse of FromWords in the same word order, so an untouched segment round-trips to
// equal words.
Segment ToWords(const PathSegment& p) {
  auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
  return Segment{u(p.anchor.h), u(p.anchor.v), u(p.inTangent.h), u(p.inTangent.v), u(p.outTangent.h), u(p.outTangent.v), u(p.hostData)};
}

using GoldenTest = FilterTest;

TEST_F(GoldenTest, TransformedSegmentsEqualTheDerivedWords) {
  for (const GoldenRun& golden : kGoldenRuns) {
    SCOPED_TRACE(std::string(golden.document) + " " + golden.run);
    // Each case needs a fresh host and document; TearDown then SetUp drops the previous case's
    // paths, record and progress reports.
    TearDown();
    SetUp();
    std::vector<minihost::Art*> paths;
    for (size_t p = 0; p < golden.input.size(); ++p) {
      std::vector<PathSegment> segments;
      for (const Segment& words : golden.input[p]) segments.push_back(FromWords(words));
      // Paths are selected so the filter acts on them. The returned Art pointers are kept so the
      // transformed segments can be read afterwards.
      paths.push_back(&document().AddPath(segments, golden.closed[p]).Select());
    }
    // The angles go to record words 0, 2 and 3 and the perspective to word 4. Word 1 keeps what
    // SetParameters wrote.
    int32_t* record = SetParameters(0, 0, 0);
    record[0] = static_cast<int32_t>(golden.angles[0]);
    record[2] = static_cast<int32_t>(golden.angles[1]);
    record[3] = static_cast<int32_t>(golden.angles[2]);
    record[4] = static_cast<int32_t>(golden.perspective);
    // ASSERT returns from the whole test body, so a wrong result also skips every later case.
    ASSERT_EQ(static_cast<uint32_t>(Go()), golden.result);

    // These are the record words the run must leave behind, compared as unsigned bits.
    const int cacheWords[] = {6, 7, 9, 10, 11, 12};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(static_cast<uint32_t>(record[cacheWords[i]]), golden.cache[i]) << "word " << cacheWords[i];
    for (size_t p = 0; p < paths.size(); ++p) {
      ASSERT_EQ(paths[p]->segments().size(), golden.output[p].size());
      for (size_t s = 0; s < golden.output[p].size(); ++s) {
        EXPECT_EQ(ToWords(paths[p]->segments()[s]), golden.output[p][s]) << "path " << p << " segment " << s;
      }
    }
    std::vector<std::pair<int32_t, int32_t>> progress;
    // Every progress report the user object received during this run is collected in order as a
    // (current, maximum) pair.
    for (const minihost::ProgressReport& report : host().user().reports()) progress.emplace_back(report.current, report.maximum);
    EXPECT_EQ(progress, golden.progress);
  }
}

}  // namespace
}  // namespace vantrel_test
