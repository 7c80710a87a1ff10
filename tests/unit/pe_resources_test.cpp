// Reading a PE file's resource directory from its bytes, including files that
// are damaged or built to make a reader loop, overrun or run out of memory.
#include "minihost/core/resources/pe_resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "minihost/core/error.h"

namespace minihost {
namespace {

using Bytes = std::vector<uint8_t>;

// The section's relative virtual address: the data directory and every data entry give addresses
// in this space, so section offset o is written as kSectionAddress + o.
constexpr uint32_t kSectionAddress = 0x1000;  // where the resource section is mapped
constexpr size_t kSectionOffset = 0x200;      // where it is in the file
constexpr size_t kPeHeader = 0x40;
// The four-byte signature and the 20-byte file header come first, so the optional header starts 24
// bytes past the PE header.
constexpr size_t kOptionalHeader = kPeHeader + 24;
// In a PE32 optional header the data directories begin 96 bytes in, eight bytes each, and the
// resource directory is entry 2.
constexpr size_t kResourceDirectoryEntry = kOptionalHeader + 96 + 2 * 8;
// The section table follows the 224-byte optional header that MakePe declares.
constexpr size_t kSectionTable = kOptionalHeader + 224;
// Set in an entry's name, this bit means an offset to a length-prefixed name; set in its target,
// it means an offset to a subdirectory. Clear, they mean a number and an offset to a data entry.
constexpr uint32_t kSubdirectory = 0x80000000u;

// Writes little-endian. It grows the buffer with zeros when `at` lies past its end, so a fixture
// can be written at any offset in any order.
void Put16(Bytes& bytes, size_t at, uint32_t value) {
  if (bytes.size() < at + 2) bytes.resize(at + 2);
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(Bytes& bytes, size_t at, uint32_t value) {
  Put16(bytes, at, value & 0xFFFF);
  Put16(bytes, at + 2, value >> 16);
}

// A 32-bit DLL whose one section is `section`, declared as its resource directory.
Bytes MakePe(const Bytes& section) {
  // Headers fill the first kSectionOffset bytes, zero where unwritten. The section is appended at
  // the end, so its file offset is exactly kSectionOffset.
  Bytes file(kSectionOffset, 0);
  file[0] = 'M';
  file[1] = 'Z';
  // The offset of the PE header, read from 0x3C.
  Put32(file, 0x3C, kPeHeader);
  Put32(file, kPeHeader, 0x00004550);
  Put16(file, kPeHeader + 4, 0x14C);  // i386
  Put16(file, kPeHeader + 6, 1);      // one section
  Put16(file, kPeHeader + 20, 224);   // optional header size
  Put16(file, kOptionalHeader, 0x10B);
  // The directory count: with fewer than three, the resource entry is not counted.
  Put32(file, kOptionalHeader + 92, 16);  // data directories
  // The resource directory spans the whole section.
  Put32(file, kResourceDirectoryEntry, kSectionAddress);
  Put32(file, kResourceDirectoryEntry + 4, static_cast<uint32_t>(section.size()));
  std::memcpy(&file[kSectionTable], ".rsrc", 5);
  // Virtual and raw sizes are equal, so address 0x1000 + o maps to file offset 0x200 + o for every
  // o inside the section.
  Put32(file, kSectionTable + 8, static_cast<uint32_t>(section.size()));
  Put32(file, kSectionTable + 12, kSectionAddress);
  Put32(file, kSectionTable + 16, static_cast<uint32_t>(section.size()));
  Put32(file, kSectionTable + 20, kSectionOffset);
  file.insert(file.end(), section.begin(), section.end());
  return file;
}

// A directory header with `named` named entries and `numbered` numbered ones.
void PutDirectory(Bytes& section, size_t at, uint32_t named, uint32_t numbered) {
  // Only the two counts are written. The fields before them stay zero, and the entries follow at
  // at + 16, named ones first.
  Put16(section, at + 12, named);
  Put16(section, at + 14, numbered);
}

void PutEntry(Bytes& section, size_t at, uint32_t name, uint32_t target) {
  Put32(section, at, name);
  Put32(section, at + 4, target);
}

// Offsets in the fixture's resource section.
constexpr size_t kRoot = 0x00, kPiplType = 0x20, kDialogType = 0x38, kPiplName = 0x50,
                 kDialogName = 0x68;
// Each directory takes 16 bytes plus 8 per entry: 0x20 for the root's two entries, 0x18 for the
// others. Data entries take 16 bytes each.
constexpr size_t kPiplData = 0x80, kDialogData = 0x90, kPiplString = 0xA0;
// The name "PIPL" takes 2 + 4 · 2 = 10 bytes. The 4 and 6 data bytes end at 0xBE, inside the
// 0xC0-byte section.
constexpr size_t kPiplBytes = 0xB0, kDialogBytes = 0xB8, kSectionSize = 0xC0;

// Two resources: "PIPL" 16000 and dialog 16100, both in language 1033.
Bytes Fixture() {
  Bytes section(kSectionSize, 0);
  PutDirectory(section, kRoot, 1, 1);
  // The root's one named entry, pointing at the string at kPiplString.
  PutEntry(section, kRoot + 16, kSubdirectory | kPiplString, kSubdirectory | kPiplType);
  // Type number 5, the one the test looks up as kDialogResourceType.
  PutEntry(section, kRoot + 24, 5, kSubdirectory | kDialogType);
  PutDirectory(section, kPiplType, 0, 1);
  PutEntry(section, kPiplType + 16, 16000, kSubdirectory | kPiplName);
  PutDirectory(section, kDialogType, 0, 1);
  PutEntry(section, kDialogType + 16, 16100, kSubdirectory | kDialogName);
  PutDirectory(section, kPiplName, 0, 1);
  // At the language level the target has no subdirectory bit: it is the offset of a data entry.
  PutEntry(section, kPiplName + 16, 1033, kPiplData);
  PutDirectory(section, kDialogName, 0, 1);
  PutEntry(section, kDialogName + 16, 1033, kDialogData);
  // A data entry holds an address, not a section offset.
  Put32(section, kPiplData, kSectionAddress + kPiplBytes);
  Put32(section, kPiplData + 4, 4);
  Put32(section, kDialogData, kSectionAddress + kDialogBytes);
  Put32(section, kDialogData + 4, 6);
  // A count of UTF-16 units, then the units themselves.
  Put16(section, kPiplString, 4);
  const char name[] = "PIPL";
  for (size_t i = 0; i < 4; ++i)
    Put16(section, kPiplString + 2 + 2 * i, static_cast<uint8_t>(name[i]));
  // Fills 0xB0 through 0xBD with 0xA0 through 0xAD. PIPL then reads A0 to A3, and the dialog, 8
  // bytes later, reads A8 to AD.
  for (size_t i = 0; i < 14; ++i) section[kPiplBytes + i] = static_cast<uint8_t>(0xA0 + i);
  return MakePe(section);
}

TEST(PeResourcesTest, ReadsEveryResourceWithItsTypeNameLanguageAndBytes) {
  ResourceSet set = ParsePeResources(Fixture());
  ASSERT_EQ(set.all().size(), 2u);
  const Resource* pipl = set.Find(ResourceKey::Named("PIPL"), ResourceKey::Number(16000));
  ASSERT_NE(pipl, nullptr);
  EXPECT_EQ(pipl->language, 1033);
  EXPECT_EQ(pipl->data, (Bytes{0xA0, 0xA1, 0xA2, 0xA3}));
  const Resource* dialog =
      set.Find(ResourceKey::Number(kDialogResourceType), ResourceKey::Number(16100));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->data, (Bytes{0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD}));
}

TEST(PeResourcesTest, FileWithoutAResourceDirectoryHasNoResources) {
  Bytes file = Fixture();
  // A zero address and size mean there is no directory, which is not an error.
  Put32(file, kResourceDirectoryEntry, 0);
  Put32(file, kResourceDirectoryEntry + 4, 0);
  EXPECT_TRUE(ParsePeResources(file).all().empty());
  // Only two directories are declared, so entry 2 is not read.
  Put32(file, kOptionalHeader + 92, 2);  // the table stops before the resource entry
  EXPECT_TRUE(ParsePeResources(file).all().empty());
}

TEST(PeResourcesTest, DamagedFilesAreRefusedWithAnError) {
  struct Damage {
    const char* name;
    size_t at;  // in the file
    uint32_t value;
    bool sixteenBits;
  };
  constexpr size_t s = kSectionOffset;
  // Offsets with s added lie inside the section, and the rest lie in the headers. Each damage
  // alone must make the parse throw.
  const Damage damages[] = {
      {"not MZ", 0, 'X', true},
      {"PE header past the end", 0x3C, 0x10000, false},
      {"no PE signature", kPeHeader, 0x00004551, false},
      {"unknown optional header", kOptionalHeader, 0x107, true},
      {"more sections than the file holds", kPeHeader + 6, 40, true},
      {"directory outside every section", kResourceDirectoryEntry, 0x8000, false},
      {"directory longer than its section", kResourceDirectoryEntry + 4, kSectionSize + 1, false},
      {"more entries than the directory holds", s + kRoot + 14, 0xFFFF, true},
      {"subdirectory past the end", s + kRoot + 20, kSubdirectory | 0x1000, false},
      {"data where a type's names should be", s + kRoot + 20, kPiplData, false},
      {"subdirectory where a language's data should be", s + kPiplName + 20,
       kSubdirectory | kPiplName, false},
      {"a directory that leads back to the root", s + kPiplType + 20, kSubdirectory | kRoot, false},
      {"data entry past the end", s + kPiplName + 20, kSectionSize - 4, false},
      {"data outside every section", s + kPiplData, 0x9000, false},
      {"data running past its section", s + kPiplData + 4, kSectionSize, false},
      {"data size that wraps around", s + kPiplData + 4, 0xFFFFFFF0u, false},
      {"name past the end", s + kRoot + 16, kSubdirectory | 0x1000, false},
      {"name longer than the directory", s + kPiplString, 0x7FFF, true},
      {"number beyond 16 bits", s + kRoot + 24, 0x10005, false},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    Bytes file = Fixture();
    // The width matters because fields are adjacent: a 32-bit write at the root's numbered count
    // would also overwrite the first entry.
    if (damage.sixteenBits) {
      Put16(file, damage.at, damage.value);
    } else {
      Put32(file, damage.at, damage.value);
    }
    EXPECT_THROW(ParsePeResources(file), Error);
  }
}

TEST(PeResourcesTest, TruncatedFilesAreRefusedAtEveryLength) {
  const Bytes whole = Fixture();
  // Every prefix is cut short, from zero bytes up to one byte short of the section's declared end.
  for (size_t length = 0; length < whole.size(); ++length) {
    Bytes file(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length));
    EXPECT_THROW(ParsePeResources(file), Error) << length << " bytes";
  }
}

// Directories whose entries all lead to the same places: few bytes, but a
// walk that would visit millions of entries or copy the same data again and again.
TEST(PeResourcesTest, DirectoriesThatMultiplyAreRefusedQuickly) {
  constexpr uint32_t kFanOut = 4000;
  // Each entry list holds 16 + 8 · 4000 = 32016 bytes. Names start there and languages at 64032,
  // and the section holds 96048 bytes.
  const size_t types = 0, names = 16 + 8 * kFanOut, languages = 2 * names;
  Bytes section(3 * names, 0);
  PutDirectory(section, types, 0, kFanOut);
  PutDirectory(section, names, 0, kFanOut);
  PutDirectory(section, languages, 0, 0);
  for (uint32_t i = 0; i < kFanOut; ++i) {
    // All 4000 type entries lead to the same names directory, and all its 4000 entries lead to one
    // empty languages directory: 16 million visits.
    PutEntry(section, types + 16 + 8 * i, i, kSubdirectory | static_cast<uint32_t>(names));
    PutEntry(section, names + 16 + 8 * i, i, kSubdirectory | static_cast<uint32_t>(languages));
  }
  EXPECT_THROW(ParsePeResources(MakePe(section)), Error) << "sixteen million entries to visit";

  // One language entry, repeated, pointing at all the section's bytes.
  PutDirectory(section, names, 0, 1);
  // Names now has one entry, so each of the 4000 types yields one resource.
  PutDirectory(section, languages, 0, 1);
  // The data entry sits after the languages header and its single entry, 16 + 8 bytes.
  const size_t data = languages + 24;
  PutEntry(section, languages + 16, 1033, static_cast<uint32_t>(data));
  Put32(section, data, kSectionAddress);
  // The data covers all 96048 section bytes. Copied once per type, that would be about 384 million
  // bytes.
  Put32(section, data + 4, static_cast<uint32_t>(section.size()));
  EXPECT_THROW(ParsePeResources(MakePe(section)), Error) << "the same data four thousand times";
}

}  // namespace
}  // namespace minihost
