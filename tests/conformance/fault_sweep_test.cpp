// Whole host sessions with one host call failing at a time, on a fresh host:
// every refusable call that a session makes is refused once, and every call
// it makes throws once inside the host. The plug-in must return the right
// code, keep the host's memory and suites in order, leave every path whole,
// and serve the next session as if nothing happened.
#include <array>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "minihost/core/error.h"
#include "plugin/resources/resource_ids.h"
#include "tests/conformance/document_fixture.h"

namespace vantrel_test {
namespace {

using minihost::Art;
using minihost::Host;
using minihost::Op;
using minihost::UserAction;

constexpr HostError kRefusal = FourCharCode("FALT");

// The kind of message a call failed in, for what the plug-in makes of it.
enum class Stage { Lifecycle, Startup, ErrorReport, ParametersDialog, Go, About };

// What becomes of a failed call.
enum class Outcome {
  Returned,  // the message returns the failure's code
  Ignored,   // the message returns what it returns without the fault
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
    // message's concern (a failed string read reads as empty text). Calls
    // that give no code, when they throw, give their fallbacks.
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

// What a session did, for comparison with the session without faults.
struct SessionRecord {
  std::vector<Message> messages;
  int faultedMessage = -1;  // index of the message in which the fault fired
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

// How a call fails: refused with a code, or throwing inside the host, which
// the host's boundary answers with its code (bad_alloc and minihost::Error in
// turn, for both of the host's codes).
enum class FaultKind { Refusal, Exception };

const char* Name(FaultKind kind) { return kind == FaultKind::Refusal ? "Refused" : "Thrown"; }
void PrintTo(FaultKind kind, std::ostream* out) { *out << Name(kind); }

class Fault {
 public:
  explicit Fault(FaultKind kind) : kind_(kind) {}

  // The calls of a session that can fail, counted on the host that ran it.
  uint64_t PointsIn(Host& host) const {
    if (kind_ == FaultKind::Refusal) return host.calls().refusableCalls();
    uint64_t calls = 0;
    for (int op = 0; op < minihost::kOpCount; ++op) calls += host.calls().count(static_cast<Op>(op));
    return calls;
  }
  // Makes the n-th call from now fail.
  void Arm(Host& host, uint64_t n) {
    fired_ = false;
    if (kind_ == FaultKind::Refusal) {
      host.calls().RefuseNthCall(n, kRefusal);
      return;
    }
    code_ = n % 2 == 0 ? kHostOutOfMemoryError : kHostFailedError;
    host.calls().SetObserver([this, n, seen = uint64_t{0}](Op op) mutable {
      if (++seen != n) return;
      fired_ = true;
      op_ = op;
      if (code_ == kHostOutOfMemoryError) throw std::bad_alloc();
      throw minihost::Error(what());
    });
  }
  void Disarm(Host& host) {
    host.calls().ClearRefusal();
    host.calls().SetObserver(nullptr);
  }
  bool Fired(Host& host) const { return kind_ == FaultKind::Refusal ? host.calls().refusalFired() : fired_; }
  Op op(Host& host) const { return kind_ == FaultKind::Refusal ? host.calls().refusedOp() : op_; }
  // What the plug-in is told, and what the host notes of an exception.
  HostError code() const { return kind_ == FaultKind::Refusal ? kRefusal : code_; }
  std::string what() const {
    return code_ == kHostOutOfMemoryError ? std::bad_alloc().what() : "a host call failed on purpose";
  }
  FaultKind kind() const { return kind_; }

 private:
  FaultKind kind_;
  bool fired_ = false;
  Op op_ = Op::Count;
  HostError code_ = 0;
};

// Runs one whole host session on `host`, as a host does it: a filter message
// only for a registered filter, Go only after a confirmed dialog, nothing but
// Shutdown after a failed Startup, and a failed Shutdown or property release
// asked for again.
SessionRecord RunSession(Host& host, std::set<MdHandle>& parameterRecords, const Fault& fault) {
  SessionRecord session;
  BuildDrawing(host.document());
  session.pathsBefore = PathsOf(host.document());
  auto send = [&](const std::string& name, Stage stage, const std::function<HostError()>& message) {
    bool firedBefore = fault.Fired(host);
    session.messages.push_back({name, stage, message()});
    host.dialogs().ClearScripts();
    if (!firedBefore && fault.Fired(host)) session.faultedMessage = static_cast<int>(session.messages.size()) - 1;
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

// The paths after a Go run without faults, with these angles and perspective,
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

class FaultSweepTest : public ::testing::TestWithParam<FaultKind> {};

TEST_P(FaultSweepTest, EveryFailedHostCallOfASessionIsSurvived) {
  Fault fault(GetParam());
  // The session as it goes without faults.
  std::vector<Message> reference;
  uint64_t faultPoints = 0;
  std::vector<std::vector<PathSegment>> referenceAfter;
  {
    Host host(PluginPath());
    std::set<MdHandle> records;
    SessionRecord session = RunSession(host, records, fault);
    reference = session.messages;
    faultPoints = fault.PointsIn(host);
    referenceAfter = session.pathsAfter;
    ASSERT_TRUE(session.goSent);
    ASSERT_EQ(reference.size(), 11u);
    const HostError expected[] = {0, 0, 0, kNoSelectionError, 0, 0, kUserCancelledError, 0, 0, 0, 0};
    for (size_t i = 0; i < reference.size(); ++i) EXPECT_EQ(reference[i].result, expected[i]) << reference[i].name;
    EXPECT_TRUE(session.problems.empty());
    ExpectSuitesGivenBack(host, "after a session");
    EXPECT_TRUE(host.memory().liveBlocks().empty());
    EXPECT_EQ(host.memory().liveHandleCount(), 1u);
    EXPECT_EQ(host.calls().faultCount(), 0u);
  }
  ASSERT_GT(faultPoints, 100u);

  CleanRuns cleanRuns;
  EXPECT_TRUE(Same(referenceAfter[0], cleanRuns.For({Points(30), 0, Points(-20), Points(15), Points(8)})[0]));
  uint64_t survived = 0;
  const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
  for (uint64_t n = 1; n <= faultPoints; ++n) {
    int failuresBefore = result.total_part_count();
    SessionRecord faulted;
    Op failed = Op::Count;
    std::string where;
    {
      Host host(PluginPath());
      std::set<MdHandle> records;
      fault.Arm(host, n);
      faulted = RunSession(host, records, fault);
      ASSERT_TRUE(fault.Fired(host)) << "call " << n << " of " << faultPoints << " never came";
      failed = fault.op(host);
      const Message& at = faulted.messages.at(static_cast<size_t>(faulted.faultedMessage));
      where = "call " + std::to_string(n) + " failed: " + minihost::OpName(failed) + " in " + at.name;
      SCOPED_TRACE(where);

      // The failed message answers as its rule says, every message before it as without the fault.
      HostError normal = reference[static_cast<size_t>(faulted.faultedMessage)].result;
      Outcome outcome = OutcomeOf(failed, at.stage);
      HostError expected =
          outcome == Outcome::Returned ? fault.code() : outcome == Outcome::Cancels ? kUserCancelledError : normal;
      EXPECT_EQ(at.result, expected);
      // The host notes what its boundary stopped.
      bool thrown = fault.kind() == FaultKind::Exception;
      EXPECT_EQ(host.calls().faultCount(), thrown ? 1u : 0u);
      EXPECT_EQ(host.calls().lastFault().code, thrown ? fault.code() : 0);
      if (thrown) {
        EXPECT_EQ(std::string(host.calls().lastFault().what), fault.what());
      }
      for (size_t i = 0; i < static_cast<size_t>(faulted.faultedMessage); ++i) {
        EXPECT_EQ(faulted.messages[i].result, reference[i].result) << faulted.messages[i].name;
      }
      for (const std::string& problem : faulted.problems) ADD_FAILURE() << problem;

      // A failed suite release leaves suites with the plug-in; only then may the count stay open.
      bool releaseFailed = failed == Op::BasicReleaseSuite;
      if (!releaseFailed) ExpectSuitesGivenBack(host, "after the session");
      // The art list is handed back once for every list the host made.
      uint64_t lists = host.calls().count(Op::MatchingGetArt) - (failed == Op::MatchingGetArt ? 1 : 0);
      EXPECT_EQ(host.calls().count(Op::MdDisposeHandle), lists);

      // The next session on the same host runs as if nothing had happened.
      fault.Disarm(host);
      SessionRecord next = RunSession(host, records, fault);
      ASSERT_EQ(next.messages.size(), reference.size());
      for (size_t i = 0; i < reference.size(); ++i) {
        EXPECT_EQ(next.messages[i].result, reference[i].result) << "next session: " << reference[i].name;
      }
      EXPECT_TRUE(next.problems.empty());
      for (size_t p = 0; p < referenceAfter.size(); ++p) {
        EXPECT_TRUE(Same(next.pathsAfter[p], referenceAfter[p])) << "next session: path " << p;
      }
      if (!releaseFailed) ExpectSuitesGivenBack(host, "after the next session");

      // Nothing is left but the host's own parameter records and what the host failed to take back.
      EXPECT_EQ(host.memory().liveBlocks().size(), failed == Op::BlocksFree ? 1u : 0u);
      EXPECT_EQ(host.memory().liveHandleCount(), records.size() + (failed == Op::MdDisposeHandle ? 1u : 0u));
      EXPECT_TRUE(host.memory().faults().empty());
      lists = host.calls().count(Op::MatchingGetArt) - (failed == Op::MatchingGetArt ? 1 : 0);
      EXPECT_EQ(host.calls().count(Op::MdDisposeHandle), lists);
    }
    {
      // Every path whole or untouched, against a run without faults with the record that Go found.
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
  std::cout << "fault sweep (" << Name(fault.kind()) << "): " << faultPoints << " fault points tried, " << survived
            << " survived" << std::endl;
  EXPECT_EQ(survived, faultPoints);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultSweepTest, ::testing::Values(FaultKind::Refusal, FaultKind::Exception),
                         [](const ::testing::TestParamInfo<FaultKind>& info) { return Name(info.param); });

}  // namespace
}  // namespace vantrel_test
