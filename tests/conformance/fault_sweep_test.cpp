// Whole host sessions with one host call refused at a time: every refusable
// call that a session makes is refused once, on a fresh host, and the plug-in
// must return the right code, keep the host's memory and suites in order,
// leave every path whole, and serve the next session as if nothing happened.
#include <array>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "plugin/resources/resource_ids.h"
#include "tests/conformance/document_fixture.h"

namespace vantrel_test {
namespace {

using minihost::Art;
using minihost::Host;
using minihost::Op;
using minihost::UserAction;

constexpr HostError kRefusal = FourCharCode("FALT");

// The kind of message a call was refused in, for what the plug-in makes of it.
enum class Stage { Lifecycle, Startup, ErrorReport, ParametersDialog, Go, About };

// What becomes of a refused call.
enum class Outcome {
  Returned,  // the message returns the refusal's code
  Ignored,   // the message returns what it returns without the refusal
  Cancels,   // the parameters dialog counts as not confirmed: 'STOP'
};

Outcome OutcomeOf(Op op, Stage stage) {
  switch (op) {
    // Everything the plug-in cannot do without.
    case Op::BasicAcquireSuite:
    case Op::BlocksAllocate:
    case Op::MdNewHandle:
    case Op::FixedUnionRect:
    case Op::ArtGetBounds:
    case Op::MatchingGetArt:
    case Op::PathGetSegmentCount:
    case Op::PathGetSegments:
    case Op::PathSetSegments:
    case Op::FilterAdd:
      return Outcome::Returned;
    // A modal call that fails, or an OK button whose default handling fails,
    // never confirms the parameters dialog.
    case Op::DialogModal:
    case Op::ItemDefaultNotify:
      return stage == Stage::ParametersDialog ? Outcome::Cancels : Outcome::Ignored;
    // Releases, disposals, progress, string reads and conversions of the error
    // report, and every other dialog, item and drawer operation: not the
    // message's concern (a failed string read reads as empty text).
    default:
      return Outcome::Ignored;
  }
}

// One message of a session, as sent and as answered.
struct Message {
  std::string name;
  Stage stage;
  HostError result = 0;
};

// What a session did, for comparison with the session without refusals.
struct SessionRecord {
  std::vector<Message> messages;
  int faultedMessage = -1;  // index of the message in which the refusal fired
  bool goSent = false;
  std::array<int32_t, 16> recordAtGo{};
  std::vector<std::vector<PathSegment>> pathsBefore;
  std::vector<std::vector<PathSegment>> pathsAfter;
  std::vector<std::string> problems;  // broken invariants noticed along the way
};

// A small drawing with what the samples hold: closed curves, open lines, a
// compound path with a hole, and art the filter must not touch.
void BuildDrawing(minihost::Document& document) {
  document.Clear();
  const Fixed k = Points(27.6);
  std::vector<PathSegment> round = {
      {{Points(100), Points(50)}, {Points(100) - k, Points(50)}, {Points(100) + k, Points(50)}, 0x11},
      {{Points(150), Points(100)}, {Points(150), Points(100) - k}, {Points(150), Points(100) + k}, 0x12},
      {{Points(100), Points(150)}, {Points(100) + k, Points(150)}, {Points(100) - k, Points(150)}, 0x13},
      {{Points(50), Points(100)}, {Points(50), Points(100) + k}, {Points(50), Points(100) - k}, 0x14},
  };
  document.AddPath(round, true);
  document.AddPolyline({P(10, 170), P(80, 120), P(150, 150)}, false);
  Art& frame = document.AddGroup(nullptr, minihost::ArtType::CompoundPath);
  document.AddPolyline({P(20, 20), P(180, 20), P(180, 180), P(20, 180)}, true, &frame);
  document.AddPolyline({P(60, 60), P(140, 60), P(140, 140)}, true, &frame);
  document.AddPolyline({P(0, 0), P(5, 5)}, false).Lock();
  document.AddPolyline({P(7, 7), P(9, 9)}, false).Hide();
  document.AddGroup(nullptr, minihost::ArtType::Text);
}

void SelectDrawing(minihost::Document& document) {
  for (Art* path : document.Paths()) path->Select();
}

std::vector<std::vector<PathSegment>> PathsOf(minihost::Document& document) {
  std::vector<std::vector<PathSegment>> paths;
  for (Art* path : document.Paths()) paths.push_back(path->segments());
  return paths;
}

std::array<int32_t, 16> RecordWords(MdHandle handle) {
  std::array<int32_t, 16> words{};
  if (handle != nullptr) std::memcpy(words.data(), *handle, 64);
  return words;
}

// Runs one whole host session on `host`, as a host does it: a filter message
// only for a registered filter, Go only after a confirmed dialog, nothing but
// Shutdown after a failed Startup, and a refused Shutdown or property release
// asked for again.
SessionRecord RunSession(Host& host, std::set<MdHandle>& parameterRecords) {
  SessionRecord session;
  BuildDrawing(host.document());
  session.pathsBefore = PathsOf(host.document());
  auto send = [&](const std::string& name, Stage stage, const std::function<HostError()>& message) {
    bool firedBefore = host.calls().refusalFired();
    session.messages.push_back({name, stage, message()});
    host.dialogs().ClearScripts();
    if (!firedBefore && host.calls().refusalFired()) session.faultedMessage = static_cast<int>(session.messages.size()) - 1;
    return session.messages.back().result;
  };

  size_t filtersBefore = host.filters().size();
  HostError started = send("Startup", Stage::Startup, [&] { return host.Startup(); });
  FilterHandle filter = host.filters().size() > filtersBefore ? host.filterHandle(filtersBefore) : nullptr;
  if (started == 0) {
    send("Unload", Stage::Lifecycle, [&] { return host.Unload(); });
    send("Reload", Stage::Lifecycle, [&] { return host.Reload(); });
  }
  if (started == 0 && filter != nullptr) {
    auto getParameters = [&](const std::string& name, minihost::DialogScript script) {
      return send(name, Stage::ParametersDialog, [&] {
        host.dialogs().QueueScript(std::move(script), kParametersDialogId);
        return host.GetParameters(filter);
      });
    };
    send("Get Parameters with nothing selected", Stage::ErrorReport, [&] { return host.GetParameters(filter); });
    SelectDrawing(host.document());
    HostError confirmed = getParameters("Get Parameters, OK",
                                        {UserAction::TypeInto(kAngleXItem, "30"), UserAction::TypeInto(kAngleYItem, "-20"),
                                         UserAction::TypeInto(kAngleZItem, "15"), UserAction::TypeInto(kPerspectiveItem, "8"),
                                         UserAction::Press(kOKItem)});
    if (host.parameters(filter) != nullptr) parameterRecords.insert(host.parameters(filter));
    if (confirmed == 0) {
      session.goSent = true;
      session.recordAtGo = RecordWords(host.parameters(filter));
      send("Go", Stage::Go, [&] { return host.Go(filter); });
    }
    session.pathsAfter = PathsOf(host.document());
    std::array<int32_t, 16> before = RecordWords(host.parameters(filter));
    bool existed = host.parameters(filter) != nullptr;
    HostError cancelled = getParameters("Get Parameters, Preview then Cancel",
                                        {UserAction::TypeInto(kAngleXItem, "90"), UserAction::Press(kPreviewButtonItem),
                                         UserAction::Press(2)});
    if (host.parameters(filter) != nullptr) parameterRecords.insert(host.parameters(filter));
    if (cancelled == kUserCancelledError) {
      std::array<int32_t, 16> expected = before;
      if (!existed) {
        expected.fill(0);
        expected[4] = Points(5);
      }
      if (RecordWords(host.parameters(filter)) != expected) session.problems.push_back("the cancelled dialog changed the record");
    }
  } else {
    session.pathsAfter = PathsOf(host.document());
  }
  if (started == 0) {
    send("About", Stage::About, [&] { return host.About(); });
    PropertiesMessage property{};
    HostError acquired = send("Acquire property", Stage::Lifecycle, [&] {
      return host.AcquireProperty(FourCharCode("ADBE"), FourCharCode("expt"), &property);
    });
    if (acquired == 0 && property.property != nullptr) {
      if (send("Release property", Stage::Lifecycle, [&] { return host.ReleaseProperty(property.property); }) != 0) {
        send("Release property again", Stage::Lifecycle, [&] { return host.ReleaseProperty(property.property); });
      }
    }
  }
  if (send("Shutdown", Stage::Lifecycle, [&] { return host.Shutdown(); }) != 0) {
    send("Shutdown again", Stage::Lifecycle, [&] { return host.Shutdown(); });
  }
  return session;
}

// The paths after a Go run without refusals, with these angles and perspective,
// each worked out once on a host of its own.
class CleanRuns {
 public:
  const std::vector<std::vector<PathSegment>>& For(const std::array<int32_t, 16>& record) {
    std::array<int32_t, 4> key = {record[0], record[2], record[3], record[4]};
    auto found = runs_.find(key);
    if (found != runs_.end()) return found->second;
    Host host(PluginPath());
    EXPECT_EQ(host.Startup(), 0);
    FilterHandle filter = host.filterHandle(0);
    BuildDrawing(host.document());
    SelectDrawing(host.document());
    MdHandle& parameters = host.parameters(filter);
    EXPECT_EQ(host.memory().NewHandle(64, &parameters), 0);
    std::memcpy(*parameters, record.data(), 64);
    EXPECT_EQ(host.Go(filter), 0);
    std::vector<std::vector<PathSegment>> paths = PathsOf(host.document());
    EXPECT_EQ(host.Shutdown(), 0);
    return runs_[key] = std::move(paths);
  }

 private:
  std::map<std::array<int32_t, 4>, std::vector<std::vector<PathSegment>>> runs_;
};

bool Same(const std::vector<PathSegment>& a, const std::vector<PathSegment>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(PathSegment)) == 0);
}

// Every path is as it was or as a whole run leaves it, in the order of the run:
// finished paths, at most one being written, then untouched ones.
void ExpectPathsWholeOrUntouched(const SessionRecord& session, const std::vector<std::vector<PathSegment>>& finished) {
  ASSERT_EQ(session.pathsAfter.size(), finished.size());
  enum State { kFinished, kPartial, kUntouched };
  State previous = kFinished;
  for (size_t p = 0; p < finished.size(); ++p) {
    if (Same(session.pathsBefore[p], finished[p])) {
      EXPECT_TRUE(Same(session.pathsAfter[p], finished[p])) << "path " << p << " is not the filter's to change";
      continue;
    }
    State state = Same(session.pathsAfter[p], finished[p])   ? kFinished
                  : Same(session.pathsAfter[p], session.pathsBefore[p]) ? kUntouched
                                                                         : kPartial;
    EXPECT_FALSE(state < previous || (state == kPartial && previous == kPartial))
        << "path " << p << " is " << (state == kPartial ? "half done" : state == kFinished ? "done" : "untouched")
        << " after a path that is not done";
    previous = state;
  }
}

void ExpectSuitesGivenBack(Host& host, const char* when) {
  for (auto& [name, use] : host.suiteUse()) EXPECT_EQ(use.outstanding(), 0) << name << " " << when;
}

TEST(FaultSweepTest, EveryRefusedHostCallOfASessionIsSurvived) {
  // The session as it goes without refusals.
  std::vector<Message> reference;
  uint64_t faultPoints = 0;
  std::vector<std::vector<PathSegment>> referenceAfter;
  {
    Host host(PluginPath());
    std::set<MdHandle> records;
    SessionRecord session = RunSession(host, records);
    reference = session.messages;
    faultPoints = host.calls().refusableCalls();
    referenceAfter = session.pathsAfter;
    ASSERT_TRUE(session.goSent);
    ASSERT_EQ(reference.size(), 11u);
    const HostError expected[] = {0, 0, 0, kNoSelectionError, 0, 0, kUserCancelledError, 0, 0, 0, 0};
    for (size_t i = 0; i < reference.size(); ++i) EXPECT_EQ(reference[i].result, expected[i]) << reference[i].name;
    EXPECT_TRUE(session.problems.empty());
    ExpectSuitesGivenBack(host, "after a session");
    EXPECT_TRUE(host.memory().liveBlocks().empty());
    EXPECT_EQ(host.memory().liveHandleCount(), 1u);
  }
  ASSERT_GT(faultPoints, 100u);

  CleanRuns cleanRuns;
  EXPECT_TRUE(Same(referenceAfter[0], cleanRuns.For({Points(30), 0, Points(-20), Points(15), Points(8)})[0]));
  uint64_t survived = 0;
  const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
  for (uint64_t n = 1; n <= faultPoints; ++n) {
    int failuresBefore = result.total_part_count();
    SessionRecord faulted;
    Op refused = Op::Count;
    std::string where;
    {
      Host host(PluginPath());
      std::set<MdHandle> records;
      host.calls().RefuseNthCall(n, kRefusal);
      faulted = RunSession(host, records);
      ASSERT_TRUE(host.calls().refusalFired()) << "call " << n << " of " << faultPoints << " never came";
      refused = host.calls().refusedOp();
      const Message& at = faulted.messages.at(static_cast<size_t>(faulted.faultedMessage));
      where = "call " + std::to_string(n) + " refused: " + minihost::OpName(refused) + " in " + at.name;
      SCOPED_TRACE(where);

      // The refused message answers as its rule says, every message before it as without the refusal.
      HostError normal = reference[static_cast<size_t>(faulted.faultedMessage)].result;
      Outcome outcome = OutcomeOf(refused, at.stage);
      HostError expected = outcome == Outcome::Returned ? kRefusal : outcome == Outcome::Cancels ? kUserCancelledError : normal;
      EXPECT_EQ(at.result, expected);
      for (size_t i = 0; i < static_cast<size_t>(faulted.faultedMessage); ++i) {
        EXPECT_EQ(faulted.messages[i].result, reference[i].result) << faulted.messages[i].name;
      }
      for (const std::string& problem : faulted.problems) ADD_FAILURE() << problem;

      // A refused suite release leaves suites with the plug-in; only then may the count stay open.
      bool releaseRefused = refused == Op::BasicReleaseSuite;
      if (!releaseRefused) ExpectSuitesGivenBack(host, "after the session");
      // The art list is handed back once for every list the host made.
      uint64_t lists = host.calls().count(Op::MatchingGetArt) - (refused == Op::MatchingGetArt ? 1 : 0);
      EXPECT_EQ(host.calls().count(Op::MdDisposeHandle), lists);

      // The next session on the same host runs as if nothing had happened.
      host.calls().ClearRefusal();
      SessionRecord next = RunSession(host, records);
      ASSERT_EQ(next.messages.size(), reference.size());
      for (size_t i = 0; i < reference.size(); ++i) {
        EXPECT_EQ(next.messages[i].result, reference[i].result) << "next session: " << reference[i].name;
      }
      EXPECT_TRUE(next.problems.empty());
      for (size_t p = 0; p < referenceAfter.size(); ++p) {
        EXPECT_TRUE(Same(next.pathsAfter[p], referenceAfter[p])) << "next session: path " << p;
      }
      if (!releaseRefused) ExpectSuitesGivenBack(host, "after the next session");

      // Nothing is left but the host's own parameter records and what the host refused to take back.
      EXPECT_EQ(host.memory().liveBlocks().size(), refused == Op::BlocksFree ? 1u : 0u);
      EXPECT_EQ(host.memory().liveHandleCount(), records.size() + (refused == Op::MdDisposeHandle ? 1u : 0u));
      EXPECT_TRUE(host.memory().faults().empty());
      lists = host.calls().count(Op::MatchingGetArt) - (refused == Op::MatchingGetArt ? 1 : 0);
      EXPECT_EQ(host.calls().count(Op::MdDisposeHandle), lists);
    }
    {
      // Every path whole or untouched, against a run without refusals with the record that Go found.
      SCOPED_TRACE(where);
      if (faulted.goSent) {
        ExpectPathsWholeOrUntouched(faulted, cleanRuns.For(faulted.recordAtGo));
      } else {
        for (size_t p = 0; p < faulted.pathsAfter.size(); ++p) {
          EXPECT_TRUE(Same(faulted.pathsAfter[p], faulted.pathsBefore[p])) << "path " << p;
        }
      }
    }
    if (result.total_part_count() == failuresBefore) ++survived;
    if (::testing::Test::HasFatalFailure()) break;
  }
  std::cout << "fault sweep: " << faultPoints << " fault points tried, " << survived << " survived" << std::endl;
  EXPECT_EQ(survived, faultPoints);
}

}  // namespace
}  // namespace vantrel_test
