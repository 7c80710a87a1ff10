// Every resource of the built library, read back as the host reads it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "minihost/core/resources/dialog_template.h"
#include "minihost/core/resources/library_resources.h"
#include "minihost/core/resources/pe_resources.h"
#include "minihost/core/resources/pipl.h"
#include "minihost/core/resources/resource_set.h"
#include "minihost/core/resources/string_lists.h"
#include "tests/conformance/plugin_fixture.h"

namespace vantrel_test {
namespace {

using minihost::DialogTemplate;
using minihost::ItemClass;
using minihost::ResourceKey;

// The library's resources are read once for the whole suite through the host's reader. Tests look
// them up by type key and id key.
class ResourcesTest : public ::testing::Test {
 protected:
  // The set is allocated here and deleted in TearDownTestSuite, so every test shares the same set.
  static void SetUpTestSuite() { resources_ = new minihost::ResourceSet(minihost::ReadLibraryResources(PluginPath())); }
  static void TearDownTestSuite() { delete resources_; }

  // Looks up a dialog resource by numeric id under the dialog resource type.
  const minihost::Resource& Dialog(uint16_t id) {
    const minihost::Resource* found = resources_->Find(ResourceKey::Number(minihost::kDialogResourceType), ResourceKey::Number(id));
    EXPECT_NE(found, nullptr) << "dialog " << id;
    return *found;
  }

  static minihost::ResourceSet* resources_;
};

minihost::ResourceSet* ResourcesTest::resources_ = nullptr;

TEST_F(ResourcesTest, PiplIsTheSeventyEightBytesTheHostExpects) {
  // The PIPL resource is found under the named type and number 16000.
  const minihost::Resource* pipl = resources_->Find(ResourceKey::Named("PIPL"), ResourceKey::Number(16000));
  ASSERT_NE(pipl, nullptr);
  EXPECT_EQ(pipl->language, 1033);
  // The bytes are compared exactly, including order and padding; the format, version and count
  // fields come first.
  const std::vector<uint8_t> expected = {
      0x01, 0x00,                                      // format
      0x00, 0x00, 0x00, 0x00,                          // version
      0x03, 0x00, 0x00, 0x00,                          // count
      'E', 'B', 'D', 'A', 'd', 'n', 'i', 'k', 0, 0, 0, 0, 4, 0, 0, 0, 'A', 'E', 'P', 'S',
      'E', 'B', 'D', 'A', 's', 'r', 'v', 'i', 0, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0,
      'E', 'B', 'D', 'A', '6', '8', 'x', 'w', 0, 0, 0, 0, 12, 0, 0, 0,
      'P', 'l', 'u', 'g', 'i', 'n', 'M', 'a', 'i', 'n', 0, 0,
  };
  EXPECT_EQ(pipl->data, expected);
  // The resource is read again through the host's checking reader, which must find the entry point
  // name.
  minihost::Pipl parsed = minihost::ReadCheckedPipl(*resources_, PluginPath());
  EXPECT_EQ(parsed.EntryPointName(), "PluginMain");
}

TEST_F(ResourcesTest, StringListsHoldTheMenuAndTheErrorTable) {
  minihost::StringLists strings(*resources_);
  // The same memory message serves two different error codes.
  const std::string memory = "The filter cannot complete because there isn't enough memory (RAM) available.";
  // From 16051 on, the list alternates a code and its message, ending with the <Others> entry and
  // its message.
  const std::pair<int32_t, std::string> expected[] = {
      {16000, "<First Mac index is 1>"},
      {16001, "Vantrel Labs"},
      {16002, "Vantrel..."},
      {16050, "<Mac strings begin at index 1>"},
      {16051, "-108"},
      {16052, memory},
      {16053, "271"},
      {16054, memory},
      {16055, "SEGM"},
      {16056, "The filter cannot complete because a layer is locked or invisible."},
      {16057, "NESS"},
      {16058, "The filter cannot complete because a path has too many anchor points."},
      {16059, "!sel"},
      {16060, "The selection is not valid for this filter."},
      {16061, "<Others>"},
      {16062, "The filter cannot complete because of an unknown error."},
  };
  // A missing id shows as (missing) in the failure instead of being dereferenced.
  for (const auto& [id, text] : expected) EXPECT_EQ(strings.Find(id).value_or("(missing)"), text) << id;
  // No strings beyond these sixteen exist.
  EXPECT_EQ(strings.all().size(), std::size(expected)) << "no other strings";
  // Every string-table block uses language 1033.
  for (const minihost::Resource& resource : resources_->all()) {
    if (resource.type == ResourceKey::Number(minihost::kStringResourceType)) {
      EXPECT_EQ(resource.language, 1033);
    }
  }
}

// One expected dialog item, in dialog units, with its raw window style bits.
struct ItemExpectation {
  uint16_t id;
  ItemClass itemClass;
  const char* text;
  int16_t x, y, width, height;
  uint32_t style;
};

struct DialogExpectation {
  uint16_t resourceId;
  const char* caption;
  int16_t width, height;
  std::vector<ItemExpectation> items;
};

TEST_F(ResourcesTest, DialogTemplatesMatchTheirLayouts) {
  const std::string aboutCredit = "Vantrel 1.0 by Vantrel Labs: turns selected paths in three dimensions and projects them back onto the page.";
  // Items must appear in exactly this order, which is not sorted by id: 7 comes before 6. The
  // static texts in 16050 both use id 65535.
  const DialogExpectation dialogs[] = {
      {16050, "About This Plug-in", 159, 111,
       {{1, ItemClass::Button, "OK", 109, 12, 40, 14, 0x50010001},
        {65535, ItemClass::Static,
         "This plug-in was written using the Adobe Illustrator SDK.   https://vantrel-labs.example/vantrel",
         7, 12, 93, 27, 0x50020000},
        {65535, ItemClass::Static, aboutCredit.c_str(), 10, 50, 137, 56, 0x50020000}}},
      {16051, "Plug-in Error", 185, 92,
       {{1, ItemClass::Button, "OK", 127, 65, 50, 14, 0x50010001},
        {2, ItemClass::Static, "Message", 43, 12, 126, 28, 0x50020000},
        {3, ItemClass::Static, "Code", 13, 66, 30, 8, 0x50020000},
        {4, ItemClass::Static, "", 10, 10, 18, 20, 0x50000007}}},
      {16100, "Vantrel", 234, 93,
       {{1, ItemClass::Button, "OK", 176, 10, 50, 14, 0x50010001},
        {2, ItemClass::Button, "Cancel", 176, 28, 50, 14, 0x50010000},
        {3, ItemClass::Edit, "", 127, 11, 35, 15, 0x50810080},
        {4, ItemClass::Static, "AngleX:", 98, 14, 23, 10, 0x50020000},
        {5, ItemClass::Edit, "", 127, 28, 35, 15, 0x50810080},
        {7, ItemClass::Static, "AngleY:", 98, 28, 23, 10, 0x50020000},
        {6, ItemClass::Edit, "", 127, 45, 35, 15, 0x50810080},
        {8, ItemClass::Static, "AngleZ:", 97, 45, 24, 10, 0x50020000},
        {1000, ItemClass::Button, "Preview", 176, 46, 50, 14, 0x50010000},
        {9, ItemClass::Edit, "", 127, 62, 35, 15, 0x50810080},
        {1002, ItemClass::Static, "Custom1", 13, 9, 15, 15, 0x5000000E},
        {10, ItemClass::Static, "Perspective", 83, 63, 37, 10, 0x50020000}}},
  };
  for (const DialogExpectation& expected : dialogs) {
    SCOPED_TRACE("dialog " + std::to_string(expected.resourceId));
    const minihost::Resource& resource = Dialog(expected.resourceId);
    EXPECT_EQ(resource.language, 1033);
    DialogTemplate dialog = minihost::ParseDialogTemplate(resource.data);
    // All three dialogs share the same style, origin, font size and font name.
    EXPECT_EQ(dialog.style, 0x90C800C0u);
    EXPECT_EQ(dialog.extendedStyle, 0u);
    EXPECT_EQ(dialog.x, 0);
    EXPECT_EQ(dialog.y, 0);
    EXPECT_EQ(dialog.width, expected.width);
    EXPECT_EQ(dialog.height, expected.height);
    EXPECT_EQ(dialog.caption, expected.caption);
    EXPECT_EQ(dialog.fontSize, 8);
    EXPECT_EQ(dialog.fontName, "MS Sans Serif");
    // ASSERT stops the case when the item counts differ, so the loop never indexes past either
    // list.
    ASSERT_EQ(dialog.items.size(), expected.items.size());
    for (size_t i = 0; i < expected.items.size(); ++i) {
      const ItemExpectation& want = expected.items[i];
      const minihost::DialogItemTemplate& item = dialog.items[i];
      SCOPED_TRACE("item " + std::to_string(i) + " (id " + std::to_string(want.id) + ")");
      EXPECT_EQ(item.id, want.id);
      EXPECT_EQ(item.itemClass, want.itemClass);
      EXPECT_EQ(item.text, want.text);
      EXPECT_EQ(item.x, want.x);
      EXPECT_EQ(item.y, want.y);
      EXPECT_EQ(item.width, want.width);
      EXPECT_EQ(item.height, want.height);
      EXPECT_EQ(item.style, want.style);
      EXPECT_EQ(item.extendedStyle, 0u);
    }
  }
}

TEST_F(ResourcesTest, NothingElseIsInTheLibrary) {
  const minihost::ResourceKey version = ResourceKey::Number(minihost::kVersionResourceType);
  size_t versions = 0;
  // The bool comparison adds 1 for each version resource.
  for (const minihost::Resource& resource : resources_->all()) versions += resource.type == version;
  EXPECT_EQ(resources_->all().size() - versions, 6u);  // PIPL, three dialogs, two string-table blocks
#ifdef _WIN32
  EXPECT_EQ(versions, 1u) << "the DLL's version resource, for Windows' file properties";
#else
  EXPECT_EQ(versions, 0u);
#endif
}

#ifdef _WIN32
// The reader of PE files, which checks the DLL on Linux, finds what the system's loader finds.
TEST_F(ResourcesTest, FileReaderAgreesWithTheSystemLoader) {
  // The DLL's bytes are parsed with the file reader, and every resource the loader returned must
  // have the same language and bytes there.
  std::ifstream in(PluginPath(), std::ios::binary);
  ASSERT_TRUE(in);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  minihost::ResourceSet fromFile = minihost::ParsePeResources(file);
  ASSERT_EQ(fromFile.all().size(), resources_->all().size());
  for (const minihost::Resource& loaded : resources_->all()) {
    const minihost::Resource* read = fromFile.Find(loaded.type, loaded.id);
    ASSERT_NE(read, nullptr) << loaded.type.ToString() << " " << loaded.id.ToString();
    EXPECT_EQ(read->language, loaded.language);
    EXPECT_EQ(read->data, loaded.data);
  }
}
#endif

}  // namespace
}  // namespace vantrel_test
