/*
 * Reads the resource tree of a PE image straight from its bytes. PeImage parses the headers,
 * keeping the resource directory's address and size and the section table, and then maps relative
 * addresses to file offsets. DirectoryWalk bases its reader at the directory's mapped offset and
 * descends three levels: types, then names, then languages. At each leaf it copies the data into a
 * ResourceSet in directory order. Two running totals bound the work on a malformed tree: entries
 * visited and bytes of data.
 */
#include "minihost/core/resources/pe_resources.h"

#include <string>

#include "minihost/core/error.h"
#include "minihost/core/resources/binary_reader.h"

namespace minihost {

namespace {

// Entry 2 of the optional header's data directories describes the resource table.
constexpr uint32_t kResourceDirectoryIndex = 2;
// In a directory entry, this bit marks a name stored as a string offset, or a target that is a
// subdirectory.
constexpr uint32_t kHighBit = 0x80000000u;
// No plug-in comes near these; they bound the work on a hostile directory
// whose entries all point at the same subdirectories.
constexpr size_t kMaxEntriesVisited = 65536;

struct Section {
  uint32_t virtualAddress;
  uint32_t virtualSize;
  uint32_t rawSize;
  uint32_t rawOffset;
};

class PeImage {
 public:
  explicit PeImage(const std::vector<uint8_t>& file) : file_(file) {}

  void ReadHeaders();
  bool HasResources() const { return resourceSize_ != 0; }
  uint32_t resourceRva() const { return resourceRva_; }
  uint32_t resourceSize() const { return resourceSize_; }
  // The file offset of `size` bytes at `rva`, which must lie in one section's raw data.
  size_t FileOffset(uint32_t rva, uint32_t size, const char* what) const;

 private:
  const std::vector<uint8_t>& file_;
  std::vector<Section> sections_;
  uint32_t resourceRva_ = 0;
  uint32_t resourceSize_ = 0;
};

void PeImage::ReadHeaders() {
  BinaryReader reader(file_, "PE file");
  // 0x40 bytes covers the DOS header, whose field at 0x3C holds the PE header's offset.
  if (file_.size() < 0x40 || file_[0] != 'M' || file_[1] != 'Z') throw Error("not a PE file");
  reader.Seek(0x3C);
  uint32_t peOffset = reader.U32();
  reader.Seek(peOffset);
  // The four bytes 'P', 'E', 0, 0 read as one little-endian word.
  if (reader.U32() != 0x00004550) throw Error("PE file: no PE signature");
  reader.U16();  // machine
  uint16_t sectionCount = reader.U16();
  reader.U32();  // time stamp
  reader.U32();  // symbol table
  reader.U32();  // symbol count
  uint16_t optionalSize = reader.U16();
  reader.U16();  // characteristics
  size_t optional = reader.offset();
  uint16_t magic = reader.U16();
  if (magic != 0x10B && magic != 0x20B) throw Error("PE file: unknown optional header");
  // The data directories start 96 bytes into a 32-bit optional header (magic 0x10B) and 112 bytes
  // into a 64-bit one (0x20B). The directory count is the word just before them.
  const size_t directories = magic == 0x10B ? 96 : 112;
  if (optionalSize >= directories) {
    reader.Seek(optional + directories - 4);
    uint32_t directoryCount = reader.U32();
    // Both the declared count and the optional header's size must reach entry 2. For the 32-bit
    // layout that means at least 96 + 24 = 120 bytes; otherwise the resource size stays 0 and the
    // file reads as having no resources.
    if (directoryCount > kResourceDirectoryIndex &&
        optionalSize >= directories + 8 * (kResourceDirectoryIndex + 1)) {
      reader.Seek(optional + directories + 8 * kResourceDirectoryIndex);
      resourceRva_ = reader.U32();
      resourceSize_ = reader.U32();
    }
  }
  // The section table follows the optional header by its declared size, not by how far reading
  // got.
  reader.Seek(optional + optionalSize);
  for (uint16_t i = 0; i < sectionCount; ++i) {
    reader.Bytes(8);  // name
    Section section;
    section.virtualSize = reader.U32();
    section.virtualAddress = reader.U32();
    section.rawSize = reader.U32();
    section.rawOffset = reader.U32();
    reader.Bytes(16);  // relocations, line numbers, characteristics
    sections_.push_back(section);
  }
}

size_t PeImage::FileOffset(uint32_t rva, uint32_t size, const char* what) const {
  for (const Section& section : sections_) {
    if (rva < section.virtualAddress) continue;
    uint64_t into = static_cast<uint64_t>(rva) - section.virtualAddress;
    // Only the smaller of the virtual and raw sizes is backed by file bytes; a zero virtual size
    // means the raw size is used.
    uint64_t mapped = section.virtualSize != 0 && section.virtualSize < section.rawSize
                          ? section.virtualSize
                          : section.rawSize;
    // The range must fit in one section. For example, rva 0x2010 and size 0x20 in a section at
    // 0x2000 with 0x100 bytes mapped gives into = 0x10, which fits.
    if (into + size > mapped) continue;
    uint64_t offset = static_cast<uint64_t>(section.rawOffset) + into;
    // A matching section whose bytes run past the file ends the search with the error.
    if (offset + size > file_.size()) break;
    return static_cast<size_t>(offset);
  }
  throw Error("PE file: " + std::string(what) + " at address " + std::to_string(rva) + " (" +
              std::to_string(size) + " bytes) is outside the file's sections");
}

// The directory tree: types, then names, then languages, then the data.
class DirectoryWalk {
 public:
  // base_ is initialized before reader_ because it is declared first. FileOffset has already
  // checked that the whole directory lies inside the file.
  DirectoryWalk(const std::vector<uint8_t>& file, const PeImage& image)
      : file_(file),
        image_(image),
        base_(
            image.FileOffset(image.resourceRva(), image.resourceSize(), "the resource directory")),
        reader_(file.data() + base_, image.resourceSize(), "PE resource directory") {}

  ResourceSet Walk() {
    // Starts at offset 0, level 0 (types), with an empty path that each level fills in.
    Directory(0, 0, Resource{});
    return std::move(set_);
  }

 private:
  void Directory(uint32_t offset, int level, const Resource& path);
  ResourceKey Key(uint32_t name);
  void Data(uint32_t offset, Resource resource);

  const std::vector<uint8_t>& file_;
  const PeImage& image_;
  size_t base_;
  BinaryReader reader_;
  ResourceSet set_;
  size_t entriesVisited_ = 0;
  uint64_t dataBytes_ = 0;
};

void DirectoryWalk::Directory(uint32_t offset, int level, const Resource& path) {
  // Offsets are relative to the directory's start, because reader_ is based there.
  reader_.Seek(offset);
  reader_.Bytes(12);  // characteristics, time stamp, version
  // Named and numbered entries are counted separately but share one array of 8-byte entries.
  uint32_t count = reader_.U16();
  count += reader_.U16();
  const size_t entries = reader_.offset();
  for (uint32_t i = 0; i < count; ++i) {
    // The total covers the whole walk, so a subdirectory that many entries point at still stops
    // the walk at 65536 entries.
    if (++entriesVisited_ > kMaxEntriesVisited) throw Error("PE file: too many resource entries");
    // Seeks afresh for each entry, because Key and the recursive calls move the reader.
    reader_.Seek(entries + 8 * static_cast<size_t>(i));
    uint32_t name = reader_.U32();
    uint32_t target = reader_.U32();
    Resource resource = path;
    if (level == 0) resource.type = Key(name);
    if (level == 1) resource.id = Key(name);
    if (level == 2) resource.language = static_cast<uint16_t>(name);
    bool subdirectory = (target & kHighBit) != 0;
    // Levels 0 and 1 must point to subdirectories and level 2 to data entries, which also stops
    // recursion after three levels.
    if (subdirectory != (level < 2)) {
      throw Error("PE file: resource directory level " + std::to_string(level + 1) + " has a " +
                  (subdirectory ? "subdirectory" : "data entry") + " where it cannot");
    }
    if (subdirectory) {
      Directory(target & ~kHighBit, level + 1, resource);
    } else {
      Data(target, std::move(resource));
    }
  }
}

ResourceKey DirectoryWalk::Key(uint32_t name) {
  if ((name & kHighBit) == 0) {
    if (name > 0xFFFF)
      throw Error("PE file: resource id " + std::to_string(name) + " is not 16-bit");
    return ResourceKey::Number(static_cast<uint16_t>(name));
  }
  // The string lies elsewhere in the directory; the position is restored after reading it.
  size_t back = reader_.offset();
  reader_.Seek(name & ~kHighBit);
  std::string text = reader_.CountedWideString();
  reader_.Seek(back);
  return ResourceKey::Named(text);
}

void DirectoryWalk::Data(uint32_t offset, Resource resource) {
  reader_.Seek(offset);
  uint32_t rva = reader_.U32();
  uint32_t size = reader_.U32();
  // The data address is relative to the image, not to the directory, so it is mapped through the
  // sections.
  size_t at = image_.FileOffset(rva, size, "resource data");
  // Resources do not share bytes: more data than the file holds means entries repeat.
  dataBytes_ += size;
  // For example, a 1000-byte file whose entries add up to 1200 bytes must reuse bytes.
  if (dataBytes_ > file_.size()) throw Error("PE file: resource data entries overlap");
  resource.data.assign(file_.begin() + static_cast<ptrdiff_t>(at),
                       file_.begin() + static_cast<ptrdiff_t>(at + size));
  set_.Add(std::move(resource));
}

}  // namespace

ResourceSet ParsePeResources(const std::vector<uint8_t>& file) {
  PeImage image(file);
  image.ReadHeaders();
  // A file with no resource directory entry gives an empty set rather than an error.
  if (!image.HasResources()) return ResourceSet{};
  return DirectoryWalk(file, image).Walk();
}

}  // namespace minihost
