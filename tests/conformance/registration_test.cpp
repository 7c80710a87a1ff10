// Filters added to the host's menu from string list 16000.
#include "tests/conformance/plugin_fixture.h"

namespace vantrel_test {
namespace {

using minihost::Op;

// Id of the string list from which the plug-in reads its category and title pairs.
constexpr int32_t kFilterList = 16000;

// Same layout as the globals block: ten handles, then the count.
struct GlobalsView {
  FilterHandle filterHandles[10];
  int32_t filterCount;
};

class RegistrationTest : public PluginTest {
 protected:
  // The globals block, read between messages through an unload.
  GlobalsView Globals() {
    // The host holds the globals pointer only between Unload and Reload, so the view is copied
    // before reloading.
    EXPECT_EQ(host().Unload(), 0);
    GlobalsView view = *static_cast<const GlobalsView*>(host().globals());
    EXPECT_EQ(host().Reload(), 0);
    return view;
  }
  // Index 0 is a placeholder. Pair i puts its category at 1 + 2i and its title at 2 + 2i, so pair
  // 2 uses indices 5 and 6.
  void UsePairs(int pairs) {
    std::map<int32_t, std::string> list{{0, "<First Mac index is 1>"}};
    for (int i = 0; i < pairs; ++i) {
      list[1 + 2 * i] = "Category " + std::to_string(i);
      list[2 + 2 * i] = "Title " + std::to_string(i);
    }
    host().strings().ReplaceList(kFilterList, list);
  }
};

TEST_F(RegistrationTest, TheShippedListAddsOneFilter) {
  ASSERT_EQ(host().Startup(), 0);
  ASSERT_EQ(host().filters().size(), 1u);
  const minihost::RegisteredFilter& filter = host().filters()[0];
  EXPECT_EQ(filter.category, "Vantrel Labs");
  EXPECT_EQ(filter.title, "Vantrel...");
  EXPECT_EQ(filter.internalName, "Vidar Filter");
  EXPECT_EQ(filter.options, 0);
  GlobalsView globals = Globals();
  EXPECT_EQ(globals.filterHandles[0], host().filterHandle(0));
  EXPECT_EQ(globals.filterCount, 1);
  host().Shutdown();
}

TEST_F(RegistrationTest, PairCountsFromNoneToMoreThanTheGlobalsHold) {
  struct Case {
    int pairs;
    size_t added;
    uint64_t stringReads;
  };
  // Ten filters at most: pairs from index 21 on are never read.
  const Case cases[] = {{0, 0, 1}, {1, 1, 3}, {3, 3, 7}, {10, 10, 20}, {11, 10, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pairs) + " pairs");
    // Each case gets a fresh host, so every Startup begins with no filters registered.
    host_.reset();
    SetUp();
    UsePairs(c.pairs);
    ASSERT_EQ(host().Startup(), 0);
    EXPECT_EQ(host().filters().size(), c.added);
    EXPECT_EQ(host().calls().count(Op::ADMGetIndexString), c.stringReads);
    GlobalsView globals = Globals();
    EXPECT_EQ(globals.filterCount, static_cast<int32_t>(c.added));
    for (size_t i = 0; i < c.added; ++i) {
      EXPECT_EQ(globals.filterHandles[i], host().filterHandle(i));
      EXPECT_EQ(host().filters()[i].category, "Category " + std::to_string(i));
      EXPECT_EQ(host().filters()[i].title, "Title " + std::to_string(i));
    }
    host().Shutdown();
  }
}

TEST_F(RegistrationTest, MissingTitleIsRegisteredEmpty) {
  // Only index 1 exists: its category is registered, and the missing title is registered as empty.
  host().strings().ReplaceList(kFilterList, {{0, "placeholder"}, {1, "Only a category"}});
  ASSERT_EQ(host().Startup(), 0);
  ASSERT_EQ(host().filters().size(), 1u);
  EXPECT_EQ(host().filters()[0].category, "Only a category");
  EXPECT_EQ(host().filters()[0].title, "");
  host().Shutdown();
}

TEST_F(RegistrationTest, RefusalStopsRegistrationAndLeavesTheCountUnwritten) {
  UsePairs(3);
  // The second FilterAdd is refused. The first handle is already stored, the refusal code is
  // returned and the count word stays 0.
  host().calls().RefuseNthCallOf(Op::FilterAdd, 2, FourCharCode("FLTR"));
  EXPECT_EQ(host().Startup(), FourCharCode("FLTR"));
  EXPECT_EQ(host().filters().size(), 1u);
  GlobalsView globals = Globals();
  EXPECT_EQ(globals.filterHandles[0], host().filterHandle(0));
  EXPECT_EQ(globals.filterCount, 0);
  host().Shutdown();
  // Shutdown still frees the globals block after the partial registration.
  EXPECT_TRUE(host().memory().liveBlocks().empty());
}

TEST_F(RegistrationTest, MenuTextsAreCutAtSixtyFiveCharacters) {
  // Texts of 100 characters come back cut to 65.
  const std::string longText(100, 'x');
  host().strings().ReplaceList(kFilterList, {{0, "placeholder"}, {1, longText}, {2, longText}});
  ASSERT_EQ(host().Startup(), 0);
  ASSERT_EQ(host().filters().size(), 1u);
  EXPECT_EQ(host().filters()[0].category, std::string(65, 'x'));
  EXPECT_EQ(host().filters()[0].title, std::string(65, 'x'));
  host().Shutdown();
}

}  // namespace
}  // namespace vantrel_test
