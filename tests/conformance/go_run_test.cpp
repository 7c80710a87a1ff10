// The Go run: selection, bounds, the transformation of every point, progress and cancel.
#include <array>
#include <cstring>
#include <map>

#include "tests/conformance/document_fixture.h"

namespace vantrel_test {
namespace {

using minihost::Art;
using minihost::Op;
using minihost::ProgressReport;

enum Word { kCenterX = 6, kCenterY = 7, kLeft = 9, kTop = 10, kRight = 11, kBottom = 12 };

using GoRunTest = FilterTest;

TEST_F(GoRunTest, AnglesZeroScaleASquareToSixTenthsAboutItsCentre) {
  Art& square = SelectedPolyline({P(0, 0), P(100, 0), P(100, 100), P(0, 100)});
  SetParameters(0, 0, 0);
  ASSERT_EQ(Go(), 0);
  // Rotation by 0 is not the identity of the filter: 50 + 0.6 · (p − 50), to the last bit.
  const FixedPoint expected[] = {{0x140005, 0x140005}, {0x4FFFFB, 0x140005}, {0x4FFFFB, 0x4FFFFB}, {0x140005, 0x4FFFFB}};
  for (size_t i = 0; i < 4; ++i) {
    const PathSegment& segment = square.segments()[i];
    EXPECT_EQ(segment.anchor.h, expected[i].h) << i;
    EXPECT_EQ(segment.anchor.v, expected[i].v) << i;
    EXPECT_NEAR(segment.anchor.h / 65536.0, 50 + 0.6 * (i == 1 || i == 2 ? 50 : -50), 0.001);
  }
  EXPECT_EQ(Record()[kCenterX], Points(50));
  EXPECT_EQ(Record()[kTop], Points(100));
  EXPECT_EQ(Record()[kBottom], 0);
}

TEST_F(GoRunTest, DirectionPointsMoveAsPointsNotAsOffsets) {
  // The in and out points of the curve are the anchors of the second path:
  // both must land on the same place.
  std::vector<PathSegment> curve = {{{Points(0), Points(0)}, {Points(-20), Points(30)}, {Points(40), Points(70)}, 0},
                                    {{Points(100), Points(50)}, {Points(80), Points(90)}, {Points(120), Points(10)}, 0}};
  Art& path = document().AddPath(curve, false).Select();
  Art& anchors = SelectedPolyline({P(-20, 30), P(40, 70), P(80, 90), P(120, 10)}, false);
  SetParameters(25, -40, 70, 12);
  ASSERT_EQ(Go(), 0);
  EXPECT_EQ(path.segments()[0].inTangent.h, anchors.segments()[0].anchor.h);
  EXPECT_EQ(path.segments()[0].inTangent.v, anchors.segments()[0].anchor.v);
  EXPECT_EQ(path.segments()[0].outTangent.h, anchors.segments()[1].anchor.h);
  EXPECT_EQ(path.segments()[1].inTangent.v, anchors.segments()[2].anchor.v);
  EXPECT_EQ(path.segments()[1].outTangent.h, anchors.segments()[3].anchor.h);
}

// A selection with no width or no height has nothing to turn by: it is
// refused as an empty one is, before any point moves or progress is shown.
TEST_F(GoRunTest, FlatSelectionsAreRefusedUntouched) {
  struct Case {
    const char* name;
    std::vector<std::vector<FixedPoint>> paths;
    HostError result;
  };
  const Case cases[] = {
      {"zero height", {{P(10, 50), P(90, 50)}}, kNoSelectionError},
      {"zero width", {{P(40, 10), P(40, 90)}}, kNoSelectionError},
      {"single point", {{P(5, 5)}}, kNoSelectionError},
      {"two lines on one horizontal", {{P(0, 5), P(10, 5)}, {P(20, 5), P(30, 5)}}, kNoSelectionError},
      {"two horizontal lines one above the other", {{P(0, 5), P(10, 5)}, {P(0, 6), P(10, 6)}}, 0},
      {"at the edges of the range", {{P(-32768, -32768), P(32767.99998, 32767.99998)}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    std::vector<Art*> paths;
    for (const std::vector<FixedPoint>& anchors : c.paths) paths.push_back(&SelectedPolyline(anchors, false));
    std::vector<std::vector<PathSegment>> before;
    for (Art* path : paths) before.push_back(path->segments());
    SetParameters(30, 40, 50, 100);
    EXPECT_EQ(Go(), c.result);
    if (c.result == 0) continue;
    for (size_t i = 0; i < paths.size(); ++i) {
      const std::vector<PathSegment>& after = paths[i]->segments();
      ASSERT_EQ(after.size(), before[i].size());
      EXPECT_EQ(std::memcmp(after.data(), before[i].data(), after.size() * sizeof(PathSegment)), 0) << "path " << i;
    }
    EXPECT_EQ(host().calls().count(Op::PathSetSegments), 0u);
    EXPECT_TRUE(host().user().reports().empty());
  }
}

TEST_F(GoRunTest, ProgressFollowsEverySegmentAndEveryPath) {
  SelectedPolyline({P(0, 0), P(10, 0), P(10, 10)});
  document().AddPath({}, false).Select();  // no segments: nothing read, the count stands still
  SelectedPolyline({P(20, 20), P(30, 20)});
  SetParameters(10, 20, 30);
  ASSERT_EQ(Go(), 0);
  const std::vector<ProgressReport> expected = {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {3, 5}, {3, 5}, {4, 5}, {5, 5}};
  EXPECT_EQ(host().user().reports(), expected);
  EXPECT_EQ(host().calls().count(Op::PathGetSegments), 5u);
  EXPECT_EQ(host().calls().count(Op::PathSetSegments), 5u);
}

TEST_F(GoRunTest, CancelTakesEffectOnlyBetweenPaths) {
  struct Case {
    const char* name;
    uint64_t cancelAfterReports;
    size_t pathsTransformed;
  };
  const Case cases[] = {
      {"during the first path", 1, 1},
      {"after the first path", 4, 1},
      {"during the second path", 5, 2},
      {"after the last path", 7, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Art& first = SelectedPolyline({P(0, 0), P(10, 0), P(10, 10)});
    Art& second = SelectedPolyline({P(20, 20), P(30, 20)});
    const std::vector<PathSegment> before[] = {first.segments(), second.segments()};
    SetParameters(10, 20, 30);
    host().user().CancelAfterReports(c.cancelAfterReports);
    EXPECT_EQ(Go(), kUserCancelledError);
    Art* paths[] = {&first, &second};
    for (size_t i = 0; i < 2; ++i) {
      for (size_t s = 0; s < paths[i]->segments().size(); ++s) {
        bool moved = paths[i]->segments()[s].anchor.h != before[i][s].anchor.h ||
                     paths[i]->segments()[s].anchor.v != before[i][s].anchor.v;
        EXPECT_EQ(moved, i < c.pathsTransformed) << "path " << i << " segment " << s;
      }
    }
    EXPECT_EQ(host().memory().liveHandleCount(), 1u);  // the parameter record alone
    // The request to stop was answered; the next run goes through.
    EXPECT_EQ(Go(), 0);
  }
}

TEST_F(GoRunTest, EachRunStoresTheBoundsOfItsOwnSelection) {
  Art& first = SelectedPolyline({P(0, 0), P(100, 0), P(100, 100)});
  int32_t* record = SetParameters(0, 0, 0);
  ASSERT_EQ(Go(), 0);
  const std::array<int32_t, 6> firstCache = {record[kCenterX], record[kCenterY], record[kLeft], record[kTop], record[kRight], record[kBottom]};
  EXPECT_EQ(firstCache, (std::array<int32_t, 6>{Points(50), Points(50), 0, Points(100), Points(100), 0}));
  first.Select(false);
  SelectedPolyline({P(200, 300), P(260, 300), P(260, 341)});
  ASSERT_EQ(Go(), 0);
  EXPECT_EQ(record[kCenterX], Points(230));
  EXPECT_EQ(record[kCenterY], Points(320.5));
  EXPECT_EQ(record[kLeft], Points(200));
  EXPECT_EQ(record[kTop], Points(341));
  EXPECT_EQ(record[kRight], Points(260));
  EXPECT_EQ(record[kBottom], Points(300));
  // The user's words and the reserved ones are never written.
  EXPECT_EQ(record[1], 0);
  EXPECT_EQ(record[4], Points(5));
  EXPECT_EQ(record[13], 0);
}

TEST_F(GoRunTest, CentreOfAnOddSumFollowsTheHostDivideAndLargeSumsWrap) {
  struct Case {
    std::vector<FixedPoint> anchors;
    int32_t centerX;
    int32_t centerY;
  };
  const Case cases[] = {
      // left + right = 3 units: div(3, 2.0) rounds the half away from zero.
      {{{0, 0}, {3, 8}}, 2, 4},
      {{{-3, -8}, {0, 0}}, -2, -4},
      // 30000 + 30000.5 points wraps to a negative sum; the centre follows the wrapped word.
      {{P(30000, 30000), P(30000.5, 30000.5)}, static_cast<int32_t>(0xEA608000u) / 2,
       static_cast<int32_t>(0xEA608000u) / 2},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    SelectedPolyline(c.anchors, false);
    int32_t* record = SetParameters(0, 0, 0);
    ASSERT_EQ(Go(), 0);
    EXPECT_EQ(record[kCenterX], c.centerX);
    EXPECT_EQ(record[kCenterY], c.centerY);
  }
}

TEST_F(GoRunTest, HostDataOfEverySegmentComesBackUnchanged) {
  std::vector<PathSegment> segments;
  for (int i = 0; i < 6; ++i) segments.push_back(minihost::StraightSegment(Points(i * 7), Points(i * i), 0x7E570000 + i));
  Art& path = document().AddPath(segments, true).Select();
  SetParameters(33, 66, 99);
  ASSERT_EQ(Go(), 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(path.segments()[i].hostData, 0x7E570000 + i);
}

TEST_F(GoRunTest, WithoutAParameterRecordNothingChanges) {
  Art& path = SelectedPolyline({P(0, 0), P(10, 10)});
  const std::vector<PathSegment> before = path.segments();
  EXPECT_EQ(Go(), kNoParametersError);
  EXPECT_EQ(path.segments()[1].anchor.h, before[1].anchor.h);
  EXPECT_EQ(host().calls().count(Op::MatchingGetArt), 0u);
}

TEST_F(GoRunTest, SelectionThatHoldsNoPathGivesNoSelection) {
  SetParameters(10, 10, 10);
  Art& group = document().AddGroup().Select();
  document().AddPolyline({P(0, 0), P(1, 1)}, false, &group);  // inside a selected group, not selected itself
  document().AddGroup(nullptr, minihost::ArtType::Text).Select();
  uint64_t disposedBefore = host().memory().handlesDisposed();
  EXPECT_EQ(Go(), kNoSelectionError);
  // The empty list was handed back once and no handle is left but the record.
  EXPECT_EQ(host().memory().handlesDisposed() - disposedBefore, 1u);
  EXPECT_EQ(host().memory().liveHandleCount(), 1u);
  EXPECT_TRUE(host().memory().faults().empty());
}

TEST_F(GoRunTest, MatchingTakesSelectedPathsOfBothPathTypesOutsideLockedAndHiddenArt) {
  SetParameters(0, 0, 0);
  auto path = [&](double x) -> Art& { return SelectedPolyline({P(x, 0), P(x + 10, 10)}, false); };
  Art& plain = path(0);
  Art& special = document().AddPath({minihost::StraightSegment(Points(20), 0), minihost::StraightSegment(Points(30), Points(10))}, false, nullptr, minihost::ArtType::SpecialPath).Select();
  Art& locked = path(40).Lock();
  Art& hidden = path(60).Hide();
  Art& lockedGroup = document().AddGroup().Lock();
  Art& inLockedGroup = document().AddPolyline({P(80, 0), P(90, 10)}, false, &lockedGroup).Select();
  Art& hiddenGroup = document().AddGroup().Hide();
  Art& inHiddenGroup = document().AddPolyline({P(100, 0), P(110, 10)}, false, &hiddenGroup).Select();
  Art& compound = document().AddGroup(nullptr, minihost::ArtType::CompoundPath);
  Art& inCompound = document().AddPolyline({P(120, 0), P(130, 10)}, false, &compound).Select();
  Art& unselected = document().AddPolyline({P(140, 0), P(150, 10)}, false);

  const std::map<Art*, bool> expectMoved = {
      {&plain, true},          {&special, true},        {&locked, false},     {&hidden, false},
      {&inLockedGroup, false}, {&inHiddenGroup, false}, {&inCompound, true},  {&unselected, false}};
  std::map<Art*, FixedPoint> before;
  for (auto& [art, moved] : expectMoved) before[art] = art->segments()[0].anchor;
  ASSERT_EQ(Go(), 0);
  // The selection's bounds span the matched paths only.
  EXPECT_EQ(Record()[kLeft], 0);
  EXPECT_EQ(Record()[kRight], Points(130));
  for (auto& [art, moved] : expectMoved) {
    bool changed = art->segments()[0].anchor.h != before[art].h || art->segments()[0].anchor.v != before[art].v;
    EXPECT_EQ(changed, moved) << "art at " << before[art].h / 65536.0;
  }
}

TEST_F(GoRunTest, OneSelectedPathGivesItsOwnBoundsWithoutAUnion) {
  // A curve whose bounds reach beyond its anchors.
  std::vector<PathSegment> curve = {{{0, 0}, {0, 0}, {0, Points(60)}, 0}, {{Points(90), 0}, {Points(90), Points(60)}, {Points(90), 0}, 0}};
  document().AddPath(curve, false).Select();
  SetParameters(0, 0, 0);
  ASSERT_EQ(Go(), 0);
  EXPECT_EQ(host().calls().count(Op::FixedUnionRect), 0u);
  EXPECT_EQ(Record()[kLeft], 0);
  EXPECT_EQ(Record()[kTop], Points(45));  // the curve's top, 3/4 of its handles' height
  EXPECT_EQ(Record()[kRight], Points(90));
  EXPECT_EQ(Record()[kBottom], 0);
}

// The user asked to stop during the first path, and the host then refuses a
// write in it: the run stops at once with the host's code, which is shown;
// no progress follows the failure and the pending cancel does not hide it.
TEST_F(GoRunTest, AFailureWhileACancelIsPendingIsReturnedAndShown) {
  SelectedPolyline({P(0, 0), P(10, 0), P(10, 10)});
  SelectedPolyline({P(20, 20), P(30, 20)}, false);
  SetParameters(10, 20, 30);
  constexpr HostError kRefusal = FourCharCode("FALT");
  host().user().CancelAfterReports(1);
  host().calls().RefuseNthCallOf(Op::PathSetSegments, 2, kRefusal);
  EXPECT_EQ(Go(), kRefusal);
  EXPECT_EQ(host().user().reports(), (std::vector<ProgressReport>{{0, 5}}));
  EXPECT_EQ(host().calls().count(Op::PathGetSegments), 2u);
  const std::vector<minihost::ModalSession>& shown = host().dialogs().sessions();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].resourceId, 16051);
  EXPECT_EQ(shown[0].finalItems[2].text, "FALT");
  EXPECT_EQ(host().memory().liveHandleCount(), 1u);  // the art list was handed back
}

// Every host call of a Go run over three paths refused in turn.
TEST_F(GoRunTest, RefusalAtEveryHostCallIsReturnedUnchangedAndLeavesEarlierPathsDone) {
  auto build = [&]() {
    std::vector<Art*> paths;
    paths.push_back(&SelectedPolyline({P(0, 0), P(50, 0), P(50, 50)}));
    paths.push_back(&SelectedPolyline({P(60, 10), P(90, 40)}, false));
    paths.push_back(&SelectedPolyline({P(10, 60), P(40, 90), P(10, 90)}));
    return paths;
  };
  // The finished run, for comparison.
  std::vector<Art*> reference = build();
  SetParameters(15, 25, 35, 8);
  host().calls().ResetCounts();
  ASSERT_EQ(Go(), 0);
  std::vector<std::vector<PathSegment>> done;
  for (Art* art : reference) done.push_back(art->segments());
  uint64_t callsInARun = host().calls().refusableCalls();

  constexpr HostError kRefusal = FourCharCode("FALT");
  for (uint64_t n = 1;; ++n) {
    TearDown();
    SetUp();
    std::vector<Art*> paths = build();
    std::vector<std::vector<PathSegment>> original;
    for (Art* art : paths) original.push_back(art->segments());
    SetParameters(15, 25, 35, 8);
    host().calls().ResetCounts();
    host().calls().RefuseNthCall(n, kRefusal);
    HostError result = Go();
    if (!host().calls().refusalFired()) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(n, callsInARun + 1);
      break;
    }
    SCOPED_TRACE("refused call " + std::to_string(n) + ": " + minihost::OpName(host().calls().refusedOp()));
    Op refused = host().calls().refusedOp();
    // Refused progress reports, disposals and suite releases are not the run's concern.
    bool ignored = refused == Op::UserUpdateProgress || refused == Op::MdDisposeHandle ||
                   refused == Op::BasicReleaseSuite;
    EXPECT_EQ(result, ignored ? 0 : kRefusal);
    size_t liveHandles = host().memory().liveHandleCount();
    EXPECT_EQ(liveHandles, refused == Op::MdDisposeHandle ? 2u : 1u);
    EXPECT_TRUE(host().memory().faults().empty());
    // Each path is either untouched or done, but for the one being written.
    int partial = 0;
    for (size_t p = 0; p < paths.size(); ++p) {
      const std::vector<PathSegment>& now = paths[p]->segments();
      bool untouched = std::memcmp(now.data(), original[p].data(), now.size() * sizeof(PathSegment)) == 0;
      bool finished = std::memcmp(now.data(), done[p].data(), now.size() * sizeof(PathSegment)) == 0;
      if (!untouched && !finished) ++partial;
      if (p > 0 && !untouched) {
        EXPECT_EQ(std::memcmp(paths[p - 1]->segments().data(), done[p - 1].data(), paths[p - 1]->segments().size() * sizeof(PathSegment)), 0)
            << "path " << p - 1 << " is not finished though path " << p << " was started";
      }
    }
    EXPECT_LE(partial, 1);
  }
}

}  // namespace
}  // namespace vantrel_test
