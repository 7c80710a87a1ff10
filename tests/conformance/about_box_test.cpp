// The About box.
#include "tests/conformance/plugin_fixture.h"

namespace vantrel_test {
namespace {

using minihost::Op;
using minihost::UserAction;

class AboutBoxTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    ASSERT_EQ(host().Startup(), 0);
  }
};

TEST_F(AboutBoxTest, OpensFromAboutAndClosesWithOk) {
  // Item 1 is the OK button, so the modal session ends with 1.
  host().dialogs().QueueScript({UserAction::Press(1)});
  EXPECT_EQ(host().About(), 0);
  ASSERT_EQ(host().dialogs().sessions().size(), 1u);
  const minihost::ModalSession& session = host().dialogs().sessions()[0];
  EXPECT_EQ(session.resourceId, 16050);
  EXPECT_EQ(session.caption, "About This Plug-in");
  EXPECT_EQ(session.endedWith, 1);
  // Of the three items, the second holds the text checked below.
  ASSERT_EQ(session.finalItems.size(), 3u);
  EXPECT_EQ(session.finalItems[1].text.rfind("This plug-in was written using the Adobe Illustrator SDK.", 0), 0u);
  // OK has the plug-in's own procedure, which hands the press to the default handling.
  EXPECT_NE(session.finalItems[0].notify, nullptr);
  // The default handling runs once, for the single press.
  EXPECT_EQ(host().calls().count(Op::ItemDefaultNotify), 1u);
}

TEST_F(AboutBoxTest, AboutReturnsZeroWhateverTheDialogReturns) {
  // Escape ends the dialog with item 2, the Cancel item.
  host().dialogs().QueueScript({UserAction::Escape()});
  EXPECT_EQ(host().About(), 0);
  EXPECT_EQ(host().dialogs().sessions().back().endedWith, 2);
  // With the first modal call refused, About still returns 0 and no new session is recorded.
  host().calls().RefuseNthCallOf(Op::DialogModal, 1, -108);
  EXPECT_EQ(host().About(), 0);
  EXPECT_EQ(host().dialogs().sessions().size(), 1u);
}

}  // namespace
}  // namespace vantrel_test
