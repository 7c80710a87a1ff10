// "AI Get Parameters": the selection check, the parameter record and the dialog that edits it.
#include <array>

#include "tests/conformance/document_fixture.h"

namespace vantrel_test {
namespace {

using minihost::ModalSession;
using minihost::Op;
using minihost::UserAction;

using RecordWords = std::array<int32_t, 16>;

// The fixture selects one open two-point polyline, so the selection check passes unless a test
// clears the document.
class ParametersDialogTest : public FilterTest {
 protected:
  void SetUp() override {
    FilterTest::SetUp();
    SelectedPolyline({P(0, 0), P(10, 10)}, false);
  }
  // The script is queued first because GetParameters runs the modal dialog, which consumes it in a
  // new session.
  HostError Run(std::vector<UserAction> script) {
    host().dialogs().QueueScript(std::move(script));
    return host().GetParameters(filter_);
  }
  // Returns the sixteen 32-bit words of the parameter record (64 bytes), so Record() must already
  // exist.
  RecordWords Words() {
    RecordWords words;
    std::memcpy(words.data(), Record(), 64);
    return words;
  }
  // This needs at least one recorded session, since back() on an empty list is undefined.
  const ModalSession& Session() { return host().dialogs().sessions().back(); }
  // The texts of the angle X, Y, Z and perspective fields after the dialog's init.
  std::array<std::string, 4> OpeningFields() {
    std::array<std::string, 4> texts;
    const minihost::DialogStep& init = Session().steps.front();
    // These are the ids of angle X, Y, Z and perspective. A field absent from the first step
    // leaves its text empty.
    const uint16_t ids[] = {3, 5, 6, 9};
    for (size_t i = 0; i < 4; ++i) {
      for (const minihost::ItemSnapshot& item : init.items) {
        if (item.id == ids[i]) texts[i] = item.text;
      }
    }
    return texts;
  }
};

TEST_F(ParametersDialogTest, FirstUseOpensWithTheDefaultsAndAngleXSelected) {
  // No record exists before first use; the plug-in creates it during this call.
  ASSERT_EQ(host().parameters(filter_), nullptr);
  EXPECT_EQ(Run({UserAction::Press(1)}), 0);
  EXPECT_EQ(Session().resourceId, 16100);
  EXPECT_EQ(Session().caption, "Vantrel");
  EXPECT_EQ(OpeningFields(), (std::array<std::string, 4>{"0", "0", "0", "5"}));
  for (const minihost::ItemSnapshot& item : Session().steps.front().items) {
    if (item.id == 3) {
      EXPECT_TRUE(item.textSelected);
    }
    // The preview area is activated after the angle X field, and shown.
    if (item.id == 1002) {
      EXPECT_TRUE(item.active && item.shown && item.enabled);
    }
  }
  // Index 10 of the final item list is 100 units wide, the same size as the preview drawing's
  // bounds.
  EXPECT_EQ(Session().finalItems[10].rect.right - Session().finalItems[10].rect.left, 100);
  RecordWords words = Words();
  // Points converts a number to the record's stored form, and word 4 holds the perspective.
  EXPECT_EQ(words[4], Points(5));
}

TEST_F(ParametersDialogTest, OkStoresTheFieldsAndTheDialogPosition) {
  // The Y text ends in a UTF-8 degree sign, and the field still reads it as -30.
  EXPECT_EQ(Run({UserAction::TypeInto(3, "12.5"), UserAction::TypeInto(5, "-30\xC2\xB0"), UserAction::TypeInto(6, "400"),
                 UserAction::TypeInto(9, "7"), UserAction::Press(1)}),
            0);
  EXPECT_EQ(Session().endedWith, 1);
  RecordWords words = Words();
  EXPECT_EQ(words[0], Points(12.5));
  EXPECT_EQ(words[2], Points(-30));
  EXPECT_EQ(words[3], Points(360));  // clamped to the field's limit
  EXPECT_EQ(words[4], Points(7));
  // Words 13 and 14 keep the dialog's position, and word 15 is set to 1 on OK.
  EXPECT_EQ(words[13], Session().bounds.left);
  EXPECT_EQ(words[14], Session().bounds.top);
  EXPECT_EQ(words[15], 1);
  // The dialog is centred on a 1024-wide screen: 234 * 6 / 4 = 351, so left = (1024 - 351) / 2 =
  // 336.
  EXPECT_EQ(Session().bounds.left, (1024 - 234 * 6 / 4) / 2);
}

TEST_F(ParametersDialogTest, FieldThatIsNoNumberKeepsItsLastValue) {
  SetParameters(10, 20, 30, 40);
  // "abc" leaves word 0 at its earlier 10, and "-5" typed as the perspective is raised to 0.
  EXPECT_EQ(Run({UserAction::TypeInto(3, "abc"), UserAction::TypeInto(9, "-5"), UserAction::Press(1)}), 0);
  EXPECT_EQ(Record()[0], Points(10));
  EXPECT_EQ(Record()[4], 0);  // clamped to the perspective's minimum
}

// Each field's limits are the plug-in's to set; the dialog manager holds what
// is typed to them when OK reads the fields.
TEST_F(ParametersDialogTest, NumberFieldsHoldTheirLimits) {
  struct Case {
    const char* typed;
    double held;  // what the field holds after OK
  };
  // Angles clamp to -360..360. Text that is no number, or empty, keeps the 7 that SetParameters
  // wrote before each case.
  const Case angles[] = {
      {"-361", -360}, {"-360", -360}, {"-359.5", -359.5}, {"-180", -180}, {"0", 0},
      {"360", 360},   {"361", 360},   {"360.0001", 360},  {"twelve", 7},  {"", 7},
  };
  const uint16_t fields[] = {3, 5, 6};
  // Fields 3, 5 and 6 map to words 0, 2 and 3, so word 1 never holds an angle.
  const int words[] = {0, 2, 3};
  for (int f = 0; f < 3; ++f) {
    for (const Case& c : angles) {
      SCOPED_TRACE(std::string("field ") + std::to_string(fields[f]) + " typed \"" + c.typed + "\"");
      SetParameters(7, 7, 7, 7);
      ASSERT_EQ(Run({UserAction::TypeInto(fields[f], c.typed), UserAction::Press(1)}), 0);
      EXPECT_EQ(Record()[words[f]], Points(c.held));
    }
  }
  // The perspective clamps to 0..100 and keeps fractions such as 55.5.
  const Case perspectives[] = {{"-1", 0}, {"0", 0}, {"100", 100}, {"101", 100}, {"55.5", 55.5}, {"many", 7}};
  for (const Case& c : perspectives) {
    SCOPED_TRACE(std::string("perspective typed \"") + c.typed + "\"");
    SetParameters(7, 7, 7, 7);
    ASSERT_EQ(Run({UserAction::TypeInto(9, c.typed), UserAction::Press(1)}), 0);
    EXPECT_EQ(Record()[4], Points(c.held));
  }
}

TEST_F(ParametersDialogTest, CancelAfterPreviewLeavesTheRecordBitForBit) {
  // Words that no field touches are set to marked values, so any stray write changes the snapshot.
  int32_t* record = SetParameters(1, 2, 3, 4);
  record[1] = 0x11111111;
  record[6] = 0x22222222;
  record[13] = 77;
  RecordWords before = Words();
  // The Cancel button, Escape, and a script that simply runs out are all treated as cancelling.
  const std::vector<UserAction> endings[] = {{UserAction::Press(2)}, {UserAction::Escape()}, {}};
  for (const std::vector<UserAction>& ending : endings) {
    std::vector<UserAction> script = {UserAction::TypeInto(3, "45"), UserAction::TypeInto(9, "50"), UserAction::Press(1000)};
    script.insert(script.end(), ending.begin(), ending.end());
    // Even after a Preview, each ending returns kUserCancelledError and leaves all sixteen words
    // equal to the snapshot.
    EXPECT_EQ(Run(script), kUserCancelledError);
    EXPECT_EQ(Words(), before);
  }
  // Cancelling is not an error: nothing was reported.
  for (const ModalSession& session : host().dialogs().sessions()) EXPECT_NE(session.resourceId, 16051);
}

// A host may read the record while the dialog is up: each Preview puts the
// angles typed so far into it (the perspective waits for OK); typing alone
// changes nothing.
TEST_F(ParametersDialogTest, WhileTheDialogIsUpPreviewPutsTheTypedAnglesInTheRecord) {
  SetParameters(1, 2, 3, 4);
  RecordWords before = Words();
  std::vector<RecordWords> seen;
  // Inspect runs the lambda at its place in the script, taking a snapshot of the record at that
  // moment.
  auto look = UserAction::Inspect([&] { seen.push_back(Words()); });
  EXPECT_EQ(Run({UserAction::TypeInto(3, "15"), UserAction::TypeInto(5, "-25.5"), UserAction::TypeInto(6, "400"),
                 UserAction::TypeInto(9, "50"), look, UserAction::Press(1000), look, UserAction::TypeInto(3, "-90"),
                 look, UserAction::Press(1000), look, UserAction::Escape()}),
            kUserCancelledError);
  RecordWords firstPreview = before;
  firstPreview[0] = Points(15);
  firstPreview[2] = Points(-25.5);
  firstPreview[3] = Points(360);  // as the field holds it
  RecordWords secondPreview = firstPreview;
  secondPreview[0] = Points(-90);
  // Before Preview the record is untouched, and Preview writes X, Y and Z. Typing -90 alone
  // changes nothing until the second Preview writes X. Escape then restores the original record.
  EXPECT_EQ(seen, (std::vector<RecordWords>{before, firstPreview, firstPreview, secondPreview}));
  EXPECT_EQ(Words(), before);
}

TEST_F(ParametersDialogTest, PreviewThenOkEqualsOkAlone) {
  const std::vector<UserAction> typed = {UserAction::TypeInto(3, "15"), UserAction::TypeInto(5, "25"),
                                         UserAction::TypeInto(6, "35"), UserAction::TypeInto(9, "45")};
  std::vector<UserAction> okAlone = typed;
  okAlone.push_back(UserAction::Press(1));
  std::vector<UserAction> previewFirst = typed;
  previewFirst.push_back(UserAction::Press(1000));
  previewFirst.push_back(UserAction::Press(1));
  ASSERT_EQ(Run(okAlone), 0);
  RecordWords afterOk = Words();
  // The angles are reset before the second run; both runs then type the same four values.
  SetParameters(0, 0, 0);
  ASSERT_EQ(Run(previewFirst), 0);
  EXPECT_EQ(Words(), afterOk);
}

TEST_F(ParametersDialogTest, SecondInvocationOpensWithTheLastConfirmedValues) {
  // The cancelled second run must not change what the third run opens with.
  ASSERT_EQ(Run({UserAction::TypeInto(3, "-45.25"), UserAction::TypeInto(9, "12"), UserAction::Press(1)}), 0);
  ASSERT_EQ(Run({UserAction::TypeInto(3, "90"), UserAction::Escape()}), kUserCancelledError);
  ASSERT_EQ(Run({UserAction::Press(1)}), 0);
  // Fields show the record as text: -45.25 keeps its decimals, and the untouched Y and Z show 0.
  EXPECT_EQ(OpeningFields(), (std::array<std::string, 4>{"-45.25", "0", "0", "12"}));
}

TEST_F(ParametersDialogTest, NoSelectionRefusesBeforeAnyDialog) {
  document().Clear();
  EXPECT_EQ(Run({UserAction::Press(1)}), kNoSelectionError);
  EXPECT_EQ(host().parameters(filter_), nullptr);
  // Only the error dialog opens, and no handle is left allocated.
  ASSERT_EQ(host().dialogs().sessions().size(), 1u);
  EXPECT_EQ(host().dialogs().sessions()[0].resourceId, 16051);  // the error, not the parameters
  EXPECT_EQ(host().memory().liveHandleCount(), 0u);
}

TEST_F(ParametersDialogTest, RecordThatCannotBeCreated) {
  // First the handle allocation is refused with -108, and that code comes back unchanged.
  host().calls().RefuseNthCallOf(Op::MdNewHandle, 1, -108);
  EXPECT_EQ(host().GetParameters(filter_), -108);
  EXPECT_EQ(host().parameters(filter_), nullptr);

  // Then the allocation yields no handle without an error code, and the plug-in reports
  // kNoParametersError instead.
  host().memory().GiveNoHandleOnce();
  EXPECT_EQ(host().GetParameters(filter_), kNoParametersError);
  EXPECT_EQ(host().parameters(filter_), nullptr);
  // Neither time did the parameters dialog open; both errors were shown.
  ASSERT_EQ(host().dialogs().sessions().size(), 2u);
  for (const ModalSession& session : host().dialogs().sessions()) EXPECT_EQ(session.resourceId, 16051);
}

}  // namespace
}  // namespace vantrel_test
