// The Windows DLL, read as a file: it carries the very resources that the Linux
// library does, byte for byte, since both come from one compiled resource script,
// and beside them one of its own, the version resource that Windows shows in the
// file's properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <tuple>

#include "minihost/core/resources/library_resources.h"
#include "minihost/core/resources/pe_resources.h"
#include "minihost/core/resources/resource_set.h"

namespace minihost {
namespace {

std::vector<uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

// In one order whatever the order of the directory or the resource file.
std::vector<Resource> Sorted(const ResourceSet& set) {
  std::vector<Resource> resources = set.all();
  auto key = [](const Resource& r) {
    return std::make_tuple(r.type.name, r.type.id, r.id.name, r.id.id, r.language);
  };
  std::sort(resources.begin(), resources.end(),
            [&](const Resource& a, const Resource& b) { return key(a) < key(b); });
  return resources;
}

class DllResourcesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dll_ = new ResourceSet(ParsePeResources(ReadFile(VANTREL_DLL_PATH)));
    library_ = new ResourceSet(ReadLibraryResources(VANTREL_LIBRARY_PATH));
  }
  static void TearDownTestSuite() {
    delete dll_;
    delete library_;
  }
  static ResourceSet* dll_;
  static ResourceSet* library_;
};

ResourceSet* DllResourcesTest::dll_ = nullptr;
ResourceSet* DllResourcesTest::library_ = nullptr;

TEST_F(DllResourcesTest, EveryResourceTheHostReadsIsThere) {
  const Resource* pipl = dll_->Find(ResourceKey::Named("PIPL"), ResourceKey::Number(16000));
  ASSERT_NE(pipl, nullptr);
  EXPECT_EQ(pipl->language, 1033);
  EXPECT_EQ(pipl->data.size(), 78u);
  for (uint16_t dialog : {16050, 16051, 16100}) {
    EXPECT_NE(dll_->Find(ResourceKey::Number(kDialogResourceType), ResourceKey::Number(dialog)),
              nullptr)
        << dialog;
  }
  // String lists 16000 and 16050 live in the string-table blocks of sixteen ids each.
  for (uint16_t list : {16000, 16050}) {
    uint16_t block = static_cast<uint16_t>(list / 16 + 1);
    EXPECT_NE(dll_->Find(ResourceKey::Number(kStringResourceType), ResourceKey::Number(block)),
              nullptr)
        << list;
  }
}

bool IsVersion(const Resource& resource) {
  return resource.type == ResourceKey::Number(kVersionResourceType);
}

TEST_F(DllResourcesTest, SameResourcesByteForByteAsTheLinuxLibraryAndOneVersionResource) {
  std::vector<Resource> fromDll = Sorted(*dll_);
  std::vector<Resource> fromLibrary = Sorted(*library_);
  ASSERT_EQ(std::count_if(fromDll.begin(), fromDll.end(), IsVersion), 1);
  EXPECT_EQ(std::count_if(fromLibrary.begin(), fromLibrary.end(), IsVersion), 0);
  const Resource& version = *std::find_if(fromDll.begin(), fromDll.end(), IsVersion);
  EXPECT_EQ(version.id, ResourceKey::Number(1));
  EXPECT_EQ(version.language, 1033);
  fromDll.erase(std::remove_if(fromDll.begin(), fromDll.end(), IsVersion), fromDll.end());
  ASSERT_EQ(fromDll.size(), fromLibrary.size());
  for (size_t i = 0; i < fromDll.size(); ++i) {
    const Resource& a = fromDll[i];
    const Resource& b = fromLibrary[i];
    SCOPED_TRACE("resource " + a.type.ToString() + " " + a.id.ToString());
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.language, b.language);
    EXPECT_EQ(a.data, b.data);
  }
}

}  // namespace
}  // namespace minihost
