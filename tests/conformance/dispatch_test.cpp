// Routing of the host's messages, and the suite table around them.
#include "host/sp_suites.h"
#include "tests/conformance/plugin_fixture.h"

namespace vantrel_test {
namespace {

using minihost::Op;

// The code the host answers a refused call with; the tests expect the plug-in to return it
// unchanged.
constexpr HostError kRefusal = -108;

struct Route {
  const char* caller;
  const char* selector;
};

class DispatchTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    ASSERT_EQ(host().Startup(), 0);
  }
  // Shutdown is sent only while the fixture still holds a host.
  void TearDown() override {
    if (host_) host().Shutdown();
    PluginTest::TearDown();
  }
  // Every suite handed out has come back.
  void ExpectSuitesBalanced() {
    // outstanding() counts a suite's acquisitions that no release has matched yet.
    for (auto& [name, use] : host().suiteUse()) EXPECT_EQ(use.outstanding(), 0) << name;
  }
};

// Every route here, unknown selectors and empty strings included, returns 0 after exactly one
// acquisition and one release of each of the sixteen suite-table rows.
TEST_F(DispatchTest, MessagesOutsideTheLifecycleRunInsideOneAcquisitionOfAllSixteenSuites) {
  const Route routes[] = {
      {"SP Interface", "About"},
      {"SP Interface", "Whatever"},
      {"AI Filter", "AI Get Parameters"},  // for a filter that is not ours
      {"AI Filter", "AI Something Else"},
      {"Adobe Dialog Manager", "Close"},   // with no dialog
      {"Adobe Dialog Manager", "Open"},
      {"Some Other Caller", "Startup"},
      {"", ""},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(std::string(route.caller) + " / " + route.selector);
    uint64_t acquiredBefore = host().totalAcquisitions();
    uint64_t releasedBefore = host().totalReleases();
    FilterMessage message{};
    // The message's own address is no registered filter's handle, so Get Parameters returns 0
    // without opening a dialog.
    message.filter = reinterpret_cast<FilterHandle>(&message);
    EXPECT_EQ(Send(route.caller, route.selector, &message), 0);
    EXPECT_EQ(host().totalAcquisitions() - acquiredBefore, 16u);
    EXPECT_EQ(host().totalReleases() - releasedBefore, 16u);
    ExpectSuitesBalanced();
  }
}

// "Close" destroys the dialog it names, once, through the Dialog suite.
TEST_F(DispatchTest, CloseDestroysTheDialogItNamesOnce) {
  DialogManagerMessage message{};
  host().calls().ResetCounts();
  // With no dialog named, Close destroys nothing but still runs inside the suite acquisition.
  EXPECT_EQ(host().Send("Adobe Dialog Manager", "Close", &message.d), 0);
  EXPECT_EQ(host().calls().count(Op::DialogDestroy), 0u);
  // Any non-null pointer serves as the dialog to destroy.
  message.dialog = reinterpret_cast<DialogRef>(&message);
  EXPECT_EQ(host().Send("Adobe Dialog Manager", "Close", &message.d), 0);
  EXPECT_EQ(host().calls().count(Op::DialogDestroy), 1u);
  ExpectSuitesBalanced();
}

TEST_F(DispatchTest, LifecycleMessagesRunWithoutTheSuiteTable) {
  const Route routes[] = {
      {"SP Properties", "Acquire"},  // a property that is not ours
      {"SP Properties", "Whatever"},
      {"SP Access", "Whatever"},
      {"SP Access", "Unload"},
      {"SP Access", "Reload"},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(std::string(route.caller) + " / " + route.selector);
    uint64_t acquiredBefore = host().totalAcquisitions();
    PropertiesMessage message{};
    message.vendorId = FourCharCode("ACME");
    EXPECT_EQ(Send(route.caller, route.selector, &message), 0);
    // At most the Blocks suite, which the property handlers fetch for themselves.
    EXPECT_LE(host().totalAcquisitions() - acquiredBefore, 1u);
    ExpectSuitesBalanced();
  }
}

TEST_F(DispatchTest, NestedMessagesAcquireOnceAndReleaseAfterTheOuterHandler) {
  uint64_t acquiredBefore = host().totalAcquisitions();
  uint64_t releasedBefore = host().totalReleases();
  bool nestedSent = false;
  uint64_t releasesWhenNestedReturned = 0;
  // FilterAdd is called from within the Startup handler, so the nested messages arrive while the
  // outer acquisition is open and, finding the nesting counter above zero, neither acquire nor
  // release.
  host().calls().SetObserver([&](Op op) {
    if (op != Op::FilterAdd || nestedSent) return;
    nestedSent = true;
    EXPECT_EQ(Send("AI Filter", "Anything"), 0);
    EXPECT_EQ(Send("SP Interface", "About"), 0);
    releasesWhenNestedReturned = host().totalReleases() - releasedBefore;
  });
  // A second startup registers again, which is when the nested messages arrive.
  EXPECT_EQ(host().Startup(), 0);
  host().calls().SetObserver(nullptr);
  ASSERT_TRUE(nestedSent);
  // No suite was released before the outer Startup handler finished.
  EXPECT_EQ(releasesWhenNestedReturned, 0u);
  EXPECT_EQ(host().totalAcquisitions() - acquiredBefore, 16u);
  EXPECT_EQ(host().totalReleases() - releasedBefore, 16u);
  ExpectSuitesBalanced();
}

TEST_F(DispatchTest, RefusedAcquisitionIsReturnedUnchangedAndLaterMessagesStillWork) {
  for (int row = 0; row < 16; ++row) {
    SCOPED_TRACE("refused row " + std::to_string(row));
    // Refusing acquisition call row + 1 fails row `row`, after rows 0 to row - 1 were acquired.
    host().calls().RefuseNthCallOf(Op::BasicAcquireSuite, row + 1, kRefusal);
    EXPECT_EQ(Send("SP Interface", "About"), kRefusal);
    EXPECT_TRUE(host().calls().refusalFired());
    // The rows acquired before the refusal are given back at once.
    ExpectSuitesBalanced();
    uint64_t acquiredBefore = host().totalAcquisitions();
    EXPECT_EQ(Send("SP Interface", "About"), 0);
    // The next outermost message starts from an empty table and acquires all sixteen rows.
    EXPECT_EQ(host().totalAcquisitions() - acquiredBefore, 16u);
    ExpectSuitesBalanced();
  }
}

TEST_F(DispatchTest, RefusedReleaseKeepsTheRowUsableAndTheNextMessageBalancesIt) {
  host().calls().RefuseNthCallOf(Op::BasicReleaseSuite, 6, kRefusal);
  // About still returns 0, because PluginMain does not pass on the result of ReleaseSuites.
  EXPECT_EQ(Send("SP Interface", "About"), 0);
  // The walk stops at the refused row (5); it and the rows after it stay held.
  EXPECT_EQ(host().suiteUse()["AI Fixed Math Suite"].outstanding(), 0);
  EXPECT_EQ(host().suiteUse()["AI User Suite"].outstanding(), 1);
  EXPECT_EQ(host().suiteUse()["ADM Drawer Suite"].outstanding(), 1);
  uint64_t acquiredBefore = host().totalAcquisitions();
  EXPECT_EQ(Send("SP Interface", "About"), 0);
  // Only rows 0 to 4 were given back, so only those five are acquired again, and the release
  // afterwards returns all sixteen.
  EXPECT_EQ(host().totalAcquisitions() - acquiredBefore, 5u);
  ExpectSuitesBalanced();
  // Startup again still registers through the suites.
  size_t filtersBefore = host().filters().size();
  EXPECT_EQ(host().Startup(), 0);
  EXPECT_EQ(host().filters().size(), filtersBefore + 1);
  ExpectSuitesBalanced();
}

TEST_F(DispatchTest, SuitesAreServedOnlyAtTheirVersions) {
  const BasicSuite* basic = nullptr;
  HostMessage message{};
  // An access message with an unknown selector acquires nothing; it is sent only so that the host
  // fills in message.basic.
  host().Send("SP Access", "Whatever", &message);
  basic = message.basic;
  const void* table = nullptr;
  // Version 4 and an unknown name both fail; only the exact version 3 is served and taken back.
  EXPECT_EQ(basic->acquireSuite("AI Path Suite", 4, &table), kSuiteNotFoundError);
  EXPECT_EQ(basic->acquireSuite("AI No Such Suite", 1, &table), kSuiteNotFoundError);
  EXPECT_EQ(basic->releaseSuite("AI Path Suite", 3), kSuiteNotFoundError);
  EXPECT_EQ(basic->acquireSuite("AI Path Suite", 3, &table), 0);
  EXPECT_EQ(basic->releaseSuite("AI Path Suite", 3), 0);
}

}  // namespace
}  // namespace vantrel_test
