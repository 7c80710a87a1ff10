// Failed messages shown to the user: the error table's message and the code as text.
#include <map>

#include "tests/conformance/document_fixture.h"

namespace vantrel_test {
namespace {

using minihost::ModalSession;
using minihost::Op;
using minihost::UserAction;

const char kMemory[] = "The filter cannot complete because there isn't enough memory (RAM) available.";
const char kUnknown[] = "The filter cannot complete because of an unknown error.";
const char kSelection[] = "The selection is not valid for this filter.";

struct Shown {
  std::string message;
  std::string code;
};

class ErrorReportTest : public FilterTest {
 protected:
  void SetUp() override {
    FilterTest::SetUp();
    SelectedPolyline({P(0, 0), P(10, 10)}, false);
    SetParameters(10, 20, 30);
  }
  // Runs the filter with the host refusing the selection with `code`; returns what Go returned.
  HostError GoRefusedWith(HostError code) {
    host().dialogs().ClearSessions();
    host().calls().RefuseNthCallOf(Op::MatchingGetArt, 1, code);
    return Go();
  }
  std::vector<Shown> ErrorDialogs() {
    std::vector<Shown> shown;
    for (const ModalSession& session : host().dialogs().sessions()) {
      if (session.resourceId != 16051) continue;
      EXPECT_EQ(session.caption, "Plug-in Error");
      EXPECT_EQ(session.endedWith, 1);
      shown.push_back({session.finalItems[1].text, session.finalItems[2].text});
    }
    return shown;
  }
};

TEST_F(ErrorReportTest, CodesShowTheirMessageAndTheirText) {
  struct Case {
    HostError code;
    const char* message;
    std::string codeText;
  };
  const Case cases[] = {
      {-108, kMemory, "-108"},
      {271, kMemory, "271"},
      {FourCharCode("SEGM"), "The filter cannot complete because a layer is locked or invisible.", "SEGM"},
      {FourCharCode("NESS"), "The filter cannot complete because a path has too many anchor points.", "NESS"},
      {kNoSelectionError, kSelection, "!sel"},
      {kNoParametersError, kUnknown, "!MEM"},
      {FourCharCode("ABCD"), kUnknown, "ABCD"},
      {-1, kUnknown, "-1"},
      {40000, kUnknown, "-25536"},  // the low 16 bits, signed
      {-65537, kUnknown, std::string("\xFF\xFE\xFF\xFF")},  // upper half neither all zeros nor all ones
      {0x41420000, kUnknown, "AB"},  // four characters, the last two zero bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(GoRefusedWith(c.code), c.code);  // returned to the host unchanged
    std::vector<Shown> shown = ErrorDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, c.message);
    EXPECT_EQ(shown[0].code, c.codeText);
  }
  EXPECT_EQ(host().beeps(), 0);
}

TEST_F(ErrorReportTest, NumberWithZeroLeadingByteRendersAsFourCharacters) {
  // 65536 is 00 01 00 00: four characters whose text stops at the first zero byte.
  EXPECT_EQ(GoRefusedWith(65536), 65536);
  std::vector<Shown> shown = ErrorDialogs();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].message, kUnknown);
  EXPECT_EQ(shown[0].code, "");
}

TEST_F(ErrorReportTest, NothingIsShownForSuccessOrCancel) {
  EXPECT_EQ(Go(), 0);
  host().user().CancelAfterReports(1);
  EXPECT_EQ(Go(), kUserCancelledError);
  EXPECT_TRUE(ErrorDialogs().empty());
  EXPECT_EQ(host().beeps(), 0);
}

TEST_F(ErrorReportTest, WhatTheFilterItselfRefusesIsShownToo) {
  document().Clear();
  EXPECT_EQ(Go(), kNoSelectionError);
  host().parameters(filter_) = nullptr;
  EXPECT_EQ(Go(), kNoParametersError);
  std::vector<Shown> shown = ErrorDialogs();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].message, kSelection);
  EXPECT_EQ(shown[1].code, "!MEM");
}

TEST_F(ErrorReportTest, EmptyErrorTableShowsItsPlaceholder) {
  host().strings().ReplaceList(16050, {{0, "<Mac strings begin at index 1>"}});
  EXPECT_EQ(GoRefusedWith(-108), -108);
  std::vector<Shown> shown = ErrorDialogs();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].message, "<Mac strings begin at index 1>");
  EXPECT_EQ(shown[0].code, "-108");
}

TEST_F(ErrorReportTest, LongMessageIsCutToTheBuffer) {
  host().strings().ReplaceList(16050, {{0, "placeholder"}, {1, "-108"}, {2, std::string(400, 'm')}});
  EXPECT_EQ(GoRefusedWith(-108), -108);
  std::vector<Shown> shown = ErrorDialogs();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].message, std::string(255, 'm'));
}

// The host cuts what it reads to 255 characters, which the key and message
// buffers hold with their terminators: longer texts are read, cut, and nothing
// is written past a buffer.
TEST_F(ErrorReportTest, LongKeysAndMessagesFitTheirBuffers) {
  struct Case {
    const char* name;
    std::map<int32_t, std::string> table;
    std::string message;
  };
  const Case cases[] = {
      {"a key of 255 characters before the match",
       {{0, "placeholder"}, {1, std::string(255, 'k')}, {2, "long"}, {3, "-108"}, {4, "memory"}}, "memory"},
      {"a key of 256", {{0, "placeholder"}, {1, std::string(256, 'k')}, {2, "long"}, {3, "-108"}, {4, "memory"}},
       "memory"},
      {"a key of 300", {{0, "placeholder"}, {1, std::string(300, '7')}, {2, "long"}, {3, "-108"}, {4, "memory"}},
       "memory"},
      {"a message of 255", {{0, "placeholder"}, {1, "-108"}, {2, std::string(255, 'm')}}, std::string(255, 'm')},
      {"a message of 256", {{0, "placeholder"}, {1, "-108"}, {2, std::string(256, 'm')}}, std::string(255, 'm')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host().strings().ReplaceList(16050, c.table);
    EXPECT_EQ(GoRefusedWith(-108), -108);
    std::vector<Shown> shown = ErrorDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, c.message);
    EXPECT_EQ(shown[0].code, "-108");
  }
}

// A number key is read as a Fixed, which saturates, and its whole part kept
// as a signed 16-bit number: "70000" stands for 32767, "-70000" for -32768.
TEST_F(ErrorReportTest, NumberKeysBeyondSixteenBitsFollowTheRuleForNumbers) {
  struct Case {
    HostError code;
    const char* message;
    const char* codeText;  // null: its four characters begin with a zero byte
  };
  const Case cases[] = {
      {32767, "seventy thousand", "32767"},
      {-32768, "less than minus seventy thousand", "-32768"},
      {70000, "other", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    host().strings().ReplaceList(16050, {{0, "placeholder"}, {1, "70000"}, {2, "seventy thousand"}, {3, "-70000"},
                                         {4, "less than minus seventy thousand"}, {5, "<Others>"}, {6, "other"}});
    EXPECT_EQ(GoRefusedWith(c.code), c.code);
    std::vector<Shown> shown = ErrorDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, c.message);
    if (c.codeText != nullptr) {
      EXPECT_EQ(shown[0].code, c.codeText);
    }
  }
}

TEST_F(ErrorReportTest, ShortKeysMatchWithoutReadingPastTheirText) {
  // "AB" reads as 'AB' followed by two zero bytes.
  host().strings().ReplaceList(16050, {{0, "placeholder"}, {1, "AB"}, {2, "two letters"}, {3, "<Others>"}, {4, "other"}});
  EXPECT_EQ(GoRefusedWith(0x41420000), 0x41420000);
  std::vector<Shown> shown = ErrorDialogs();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].message, "two letters");
}

TEST_F(ErrorReportTest, BeepsWhereNoDialogCanBeShown) {
  struct Case {
    const char* name;
    Op op;
    uint64_t nth;
  };
  const Case cases[] = {
      {"the dialog suite was not acquired", Op::BasicAcquireSuite, 13},
      {"the dialog manager's basic suite was not acquired", Op::BasicAcquireSuite, 12},
      {"the message cannot be read", Op::ADMGetIndexString, 6},  // keys 1 to 9, then the message
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int beepsBefore = host().beeps();
    host().dialogs().ClearSessions();
    host().calls().RefuseNthCallOf(c.op, c.nth, kNoSelectionError);
    if (c.op == Op::ADMGetIndexString) document().Clear();
    EXPECT_EQ(Go(), kNoSelectionError);
    EXPECT_EQ(host().beeps(), beepsBefore + 1);
    EXPECT_TRUE(ErrorDialogs().empty());
  }
}

// A release refused part way leaves the rows from there on with the plug-in;
// when the next acquisition then fails before the User suite, the table holds
// the dialog manager's suites but not the number conversions: a beep, no report.
TEST_F(ErrorReportTest, PartlyHeldTableAfterARefusedReleaseBeepsInsteadOfReporting) {
  host().calls().RefuseNthCallOf(Op::BasicReleaseSuite, 7, -108);  // rows 6 to 15 stay held
  EXPECT_EQ(host().About(), 0);
  host().dialogs().ClearSessions();
  host().calls().RefuseNthCallOf(Op::BasicAcquireSuite, 2, -108);  // row 1 refused: rows 0 to 5 empty
  EXPECT_EQ(Go(), -108);
  EXPECT_EQ(host().beeps(), 1);
  EXPECT_TRUE(ErrorDialogs().empty());
  // The next message runs with the whole table again and gives it all back.
  EXPECT_EQ(Go(), 0);
  for (auto& [name, use] : host().suiteUse()) EXPECT_EQ(use.outstanding(), 0) << name;
}

// The same leftovers with every suite of the report among them: a message that
// could not acquire the table must not borrow them for a dialog, for a message
// nested in that dialog would give them back while the dialog still used them.
TEST_F(ErrorReportTest, FailedAcquisitionDoesNotBorrowRowsLeftByARefusedRelease) {
  host().calls().RefuseNthCallOf(Op::BasicReleaseSuite, 6, -108);  // rows 5 to 15 stay held
  EXPECT_EQ(host().About(), 0);
  bool nested = false;
  host().calls().SetObserver([&](Op op) {
    if (op != Op::ItemSetText || nested) return;
    nested = true;
    HostMessage idle{};
    EXPECT_EQ(host().Send("SP Interface", "Idle", &idle), 0);
  });
  host().dialogs().ClearSessions();
  host().calls().RefuseNthCallOf(Op::BasicAcquireSuite, 2, -108);  // row 1 refused
  EXPECT_EQ(Go(), -108);
  EXPECT_EQ(host().beeps(), 1);
  EXPECT_TRUE(ErrorDialogs().empty());
  host().calls().SetObserver(nullptr);
  EXPECT_EQ(Go(), 0);
  for (auto& [name, use] : host().suiteUse()) EXPECT_EQ(use.outstanding(), 0) << name;
}

TEST_F(ErrorReportTest, LifecycleFailuresAreNotShown) {
  host().calls().RefuseNthCallOf(Op::BasicAcquireSuite, 1, -108);
  host().dialogs().ClearSessions();
  EXPECT_EQ(host().Shutdown(), -108);
  EXPECT_TRUE(ErrorDialogs().empty());
  EXPECT_EQ(host().beeps(), 0);
}

}  // namespace
}  // namespace vantrel_test
