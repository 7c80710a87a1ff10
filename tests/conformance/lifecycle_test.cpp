// Start, unload, reload, shutdown and the export property.
#include <cstring>

#include "tests/conformance/plugin_fixture.h"

namespace vantrel_test {
namespace {

using minihost::Op;

// The globals block as the host sees it while it holds it: ten filter handles, then the count.
struct GlobalsView {
  // There are ten slots, so at most ten filter handles can be kept; filterCount follows directly
  // after them.
  FilterHandle filterHandles[10];
  int32_t filterCount;
};

// This reads through the pointer the host holds. It is only non-null after the plug-in has handed
// the block over on Unload.
const GlobalsView& Globals(minihost::Host& host) {
  return *static_cast<const GlobalsView*>(host.globals());
}

// memcpy is used instead of a cast, so any offset works without alignment; the four bytes are read
// in the machine's byte order.
uint32_t Word(const void* block, size_t offset) {
  uint32_t value;
  std::memcpy(&value, static_cast<const uint8_t*>(block) + offset, 4);
  return value;
}

using LifecycleTest = PluginTest;

TEST_F(LifecycleTest, GlobalsBlockTravelsThroughUnloadAndReload) {
  ASSERT_EQ(host().Startup(), 0);
  // Startup allocates exactly one block, the globals, and its size must equal ten handles plus the
  // count.
  ASSERT_EQ(host().memory().liveBlocks().size(), 1u);
  const auto& [block, info] = *host().memory().liveBlocks().begin();
  EXPECT_EQ(info.name, "globals");
  EXPECT_EQ(info.size, static_cast<int32_t>(sizeof(GlobalsView)));

  // Unloading hands the same block pointer to the host, still holding the first registered handle
  // and a count of one.
  ASSERT_EQ(host().Unload(), 0);
  EXPECT_FALSE(host().libraryLoaded());
  ASSERT_EQ(host().globals(), block);
  EXPECT_EQ(Globals(host()).filterHandles[0], host().filterHandle(0));
  EXPECT_EQ(Globals(host()).filterCount, 1);

  // A second round trip shows that after Reload the plug-in keeps and returns the same block, not
  // a new one.
  ASSERT_EQ(host().Reload(), 0);
  ASSERT_EQ(host().Unload(), 0);
  EXPECT_EQ(host().globals(), block);
  EXPECT_EQ(Globals(host()).filterHandles[0], host().filterHandle(0));
  EXPECT_EQ(Globals(host()).filterCount, 1);
  ASSERT_EQ(host().Reload(), 0);

  // Shutdown frees the block and clears the host's word, leaving no live blocks and no recorded
  // faults.
  EXPECT_EQ(host().Shutdown(), 0);
  EXPECT_EQ(host().globals(), nullptr);
  EXPECT_TRUE(host().memory().liveBlocks().empty());
  EXPECT_TRUE(host().memory().faults().empty());
}

TEST_F(LifecycleTest, ReloadWithoutGlobalsLeavesThePlugInWithoutThem) {
  ASSERT_EQ(host().Unload(), 0);  // never started: nothing to hand over
  EXPECT_EQ(host().globals(), nullptr);
  // The plug-in is loaded again with a null globals word.
  ASSERT_EQ(host().Reload(), 0);
  // Its filter messages find no registered filter and do nothing.
  FilterMessage message{};
  EXPECT_EQ(host().Send("AI Filter", "AI Get Parameters", &message.d), 0);
  EXPECT_EQ(host().Shutdown(), 0);
  EXPECT_TRUE(host().memory().faults().empty());
}

TEST_F(LifecycleTest, RefusedGlobalsAllocationRegistersNoFilter) {
  // The first block allocation, the globals, fails with -108. Startup returns that code, and no
  // filter or block remains.
  host().calls().RefuseNthCallOf(Op::BlocksAllocate, 1, -108);
  EXPECT_EQ(host().Startup(), -108);
  EXPECT_TRUE(host().filters().empty());
  EXPECT_TRUE(host().memory().liveBlocks().empty());
}

TEST_F(LifecycleTest, ShutdownWithoutBlocksSuiteKeepsTheBlockButClearsTheGlobalsWord) {
  ASSERT_EQ(host().Startup(), 0);
  // The globals word comes back from Reload holding the block.
  ASSERT_EQ(host().Unload(), 0);
  ASSERT_EQ(host().Reload(), 0);
  ASSERT_NE(host().globals(), nullptr);
  // Refusing the suite acquisition during Shutdown prevents the free. Shutdown returns the refusal
  // code, yet still nulls the globals word and leaves one live block.
  host().calls().RefuseNthCallOf(Op::BasicAcquireSuite, 1, FourCharCode("NoSu"));
  EXPECT_EQ(host().Shutdown(), FourCharCode("NoSu"));
  EXPECT_EQ(host().globals(), nullptr);
  EXPECT_EQ(host().memory().liveBlocks().size(), 1u);
}

TEST_F(LifecycleTest, ExportPropertyBlockWordByWord) {
  PropertiesMessage message{};
  message.refCon = 77;
  // The message starts with refCon 77. The plug-in sets it to 0 and sets property to a new 48-byte
  // block.
  ASSERT_EQ(host().AcquireProperty(FourCharCode("ADBE"), FourCharCode("expt"), &message), 0);
  ASSERT_NE(message.property, nullptr);
  EXPECT_EQ(message.refCon, 0);
  const void* block = message.property;
  ASSERT_EQ(host().memory().liveBlocks().at(const_cast<void*>(block)).size, 48);
  EXPECT_EQ(host().memory().liveBlocks().at(const_cast<void*>(block)).name, "properties");
  // The first six words sit at offsets 0 through 20 and are compared in machine byte order.
  const uint32_t expected[] = {0x41444245, 0x65787074, 0, 32, 1, 24};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Word(block, 4 * i), expected[i]) << "word " << i;
  const char name[20] = "ADM grody Dialog";  // zero-padded to 20 bytes
  // Bytes 24 to 43 hold the zero-padded name, so the final word starts at 24 + 20 = 44.
  EXPECT_EQ(std::memcmp(static_cast<const uint8_t*>(block) + 24, name, 20), 0);
  EXPECT_EQ(Word(block, 44), 1u);

  // Releasing frees the block. Every suite acquired along the way must have been released, so each
  // outstanding count is 0.
  EXPECT_EQ(host().ReleaseProperty(message.property), 0);
  EXPECT_TRUE(host().memory().liveBlocks().empty());
  EXPECT_TRUE(host().memory().faults().empty());
  for (auto& [name, use] : host().suiteUse()) EXPECT_EQ(use.outstanding(), 0) << name;
}

TEST_F(LifecycleTest, OtherPropertiesAreNotAnsweredButTheBlocksSuiteComesBack) {
  const int32_t requests[][2] = {
      {FourCharCode("ADBE"), FourCharCode("impt")},
      {FourCharCode("ACME"), FourCharCode("expt")},
  };
  for (const auto& request : requests) {
    PropertiesMessage message{};
    message.vendorId = request[0];
    message.propertyKey = request[1];
    message.property = &message;
    message.refCon = 77;
    // For a request it does not answer, the plug-in acquires one suite and releases it again.
    // property and refCon stay as the caller set them.
    uint64_t acquiredBefore = host().totalAcquisitions();
    EXPECT_EQ(host().Send("SP Properties", "Acquire", &message.d), 0);
    EXPECT_EQ(message.property, &message);
    EXPECT_EQ(message.refCon, 77);
    EXPECT_EQ(host().totalAcquisitions() - acquiredBefore, 1u);
    EXPECT_EQ(host().suiteUse()["SP Blocks Suite"].outstanding(), 0);
  }
  EXPECT_TRUE(host().memory().liveBlocks().empty());
}

TEST_F(LifecycleTest, RefusedPropertyBlockReleasesTheBlocksSuite) {
  // When the property block's allocation fails, the code comes back, property stays null and the
  // blocks suite is still released.
  host().calls().RefuseNthCallOf(Op::BlocksAllocate, 1, -108);
  PropertiesMessage message{};
  EXPECT_EQ(host().AcquireProperty(FourCharCode("ADBE"), FourCharCode("expt"), &message), -108);
  EXPECT_EQ(message.property, nullptr);
  EXPECT_EQ(host().suiteUse()["SP Blocks Suite"].outstanding(), 0);
}

}  // namespace
}  // namespace vantrel_test
