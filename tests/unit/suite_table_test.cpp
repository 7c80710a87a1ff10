// The suite table on its own, against a basic suite that records what it is
// asked: one walk of the sixteen rows per outermost message, and every
// pointer null again once its suite is given back.
#include "plugin/framework/suite_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/messages.h"
#include "plugin/framework/lifecycle.h"

namespace {

struct Calls {
  std::vector<std::string> acquired, released;
  std::string refuseAcquiring;  // the name of a suite to refuse, if any
};
Calls calls;
const int kTable = 0;  // what every acquisition hands out

extern "C" HostError HOST_API Acquire(const char* name, int32_t, const void** suite) {
  if (name == calls.refuseAcquiring) return FourCharCode("NoSu");
  calls.acquired.push_back(name);
  *suite = &kTable;
  return 0;
}

extern "C" HostError HOST_API Release(const char* name, int32_t) {
  calls.released.push_back(name);
  return 0;
}

extern "C" int32_t HOST_API Equal(const char* a, const char* b) { return std::string(a) == b; }

const BasicSuite kBasic = {Acquire, Release, Equal};

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const SuiteTableEntry& row : kSuiteTable) names.push_back(row.name);
  return names;
}

bool AllNull() {
  for (const SuiteTableEntry& row : kSuiteTable) {
    if (*row.slot != nullptr) return false;
  }
  return true;
}

class SuiteTableTest : public ::testing::Test {
 protected:
  void SetUp() override { calls = Calls{}; }
};

TEST_F(SuiteTableTest, OnlyTheOutermostMessageAcquiresAndReleases) {
  ASSERT_EQ(AcquireSuites(&kBasic), 0);
  EXPECT_EQ(calls.acquired, Names());
  for (const SuiteTableEntry& row : kSuiteTable) EXPECT_EQ(*row.slot, &kTable) << row.name;
  ASSERT_EQ(AcquireSuites(&kBasic), 0);
  EXPECT_EQ(suiteNesting, 2);
  EXPECT_EQ(ReleaseSuites(&kBasic), 0);
  EXPECT_TRUE(calls.released.empty());
  EXPECT_FALSE(AllNull());
  EXPECT_EQ(ReleaseSuites(&kBasic), 0);
  EXPECT_EQ(suiteNesting, 0);
  EXPECT_EQ(calls.acquired.size(), 16u);
  EXPECT_EQ(calls.released, Names());  // in the same order, not reversed
  EXPECT_TRUE(AllNull());
}

TEST_F(SuiteTableTest, ARefusedAcquisitionGivesBackWhatItTookAndTheNextWorks) {
  calls.refuseAcquiring = "AI User Suite";  // row 5
  EXPECT_EQ(AcquireSuites(&kBasic), FourCharCode("NoSu"));
  EXPECT_EQ(suiteNesting, 0);
  EXPECT_EQ(calls.acquired.size(), 5u);
  EXPECT_EQ(calls.released, calls.acquired);
  EXPECT_TRUE(AllNull());
  EXPECT_EQ(ReleaseSuites(&kBasic), 0);  // the dispatcher's matching release: nothing to give back
  EXPECT_EQ(calls.released.size(), 5u);

  calls = Calls{};
  ASSERT_EQ(AcquireSuites(&kBasic), 0);
  EXPECT_EQ(calls.acquired, Names());
  ASSERT_EQ(ReleaseSuites(&kBasic), 0);
  EXPECT_TRUE(AllNull());
}

// A library that the system kept loaded comes back from Reload with the
// counter of the messages it was in: Reload starts it again from nothing.
TEST_F(SuiteTableTest, ReloadStartsTheNestingAgain) {
  suiteNesting = 3;
  HostMessage message{};
  message.basic = &kBasic;
  EXPECT_EQ(OnReload(&message), 0);
  EXPECT_EQ(suiteNesting, 0);
  EXPECT_TRUE(calls.acquired.empty());
}

}  // namespace
