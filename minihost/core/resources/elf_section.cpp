/*
 * Finds a named section in an ELF image through its section header table. The file header gives
 * the table's offset, entry size, entry count and the index of the section-name table, and each
 * entry's name is looked up in that table. Only each header's name offset, file offset and size
 * are kept. Offsets taken from the file are checked against its size before any bytes are copied,
 * and a match returns a copy of that section's bytes.
 */
#include "minihost/core/resources/elf_section.h"

#include <cstddef>
#include <cstring>

#include "minihost/core/error.h"
#include "minihost/core/resources/binary_reader.h"

namespace minihost {

namespace {

struct SectionHeader {
  uint32_t nameOffset = 0;
  uint64_t offset = 0;
  uint64_t size = 0;
};

// Both classes have the fields in the same order, but the 64-bit layout widens flags, address,
// offset and size to 8 bytes.
SectionHeader ReadSectionHeader(BinaryReader& reader, bool is64) {
  SectionHeader header;
  header.nameOffset = reader.U32();
  reader.U32();  // type
  if (is64) {
    reader.U64();  // flags
    reader.U64();  // address
    header.offset = reader.U64();
    header.size = reader.U64();
  } else {
    reader.U32();
    reader.U32();
    header.offset = reader.U32();
    header.size = reader.U32();
  }
  return header;
}

}  // namespace

std::vector<uint8_t> ReadElfSection(const std::vector<uint8_t>& file, const std::string& name) {
  BinaryReader reader(file, "ELF file");
  // Bytes 4 and 5 (class and data encoding) are read directly from the vector, so at least 16
  // bytes are required first.
  if (file.size() < 16 || file[0] != 0x7F || file[1] != 'E' || file[2] != 'L' || file[3] != 'F') {
    throw Error("not an ELF file");
  }
  if (file[4] != 1 && file[4] != 2) throw Error("ELF file: unknown class");
  if (file[5] != 1) throw Error("ELF file: not little-endian");
  const bool is64 = file[4] == 2;
  // The section table's offset is at 0x28 in a 64-bit header and at 0x20 in a 32-bit one. The
  // entry size, count and names index follow at 0x3A or 0x2E.
  reader.Seek(is64 ? 0x28 : 0x20);
  uint64_t sectionTable = is64 ? reader.U64() : reader.U32();
  reader.Seek(is64 ? 0x3A : 0x2E);
  uint16_t entrySize = reader.U16();
  uint16_t count = reader.U16();
  uint16_t namesIndex = reader.U16();
  // An entry smaller than the fields ReadSectionHeader reads would make entries overlap, and the
  // names index must refer to an existing entry.
  if (entrySize < (is64 ? 64 : 40) || namesIndex >= count) {
    throw Error("ELF file: malformed section table");
  }
  auto header = [&](uint16_t index) {
    uint64_t at = sectionTable + static_cast<uint64_t>(index) * entrySize;
    // Checked in 64 bits before narrowing to size_t; the reader still throws if the header itself
    // runs past the end.
    if (at > file.size()) throw Error("ELF file: section table past the end");
    reader.Seek(static_cast<size_t>(at));
    return ReadSectionHeader(reader, is64);
  };
  SectionHeader names = header(namesIndex);
  if (names.offset > file.size() || names.size > file.size() - names.offset) {
    throw Error("ELF file: section names past the end");
  }
  for (uint16_t index = 0; index < count; ++index) {
    SectionHeader section = header(index);
    // A name offset outside the name table skips that section rather than failing.
    if (section.nameOffset >= names.size) continue;
    const char* begin = reinterpret_cast<const char*>(file.data() + names.offset + section.nameOffset);
    size_t limit = static_cast<size_t>(names.size - section.nameOffset);
    // strnlen stops at the end of the name table, so an unterminated last name cannot read beyond
    // it.
    std::string sectionName(begin, strnlen(begin, limit));
    if (sectionName != name) continue;
    if (section.offset > file.size() || section.size > file.size() - section.offset) {
      throw Error("ELF file: section " + name + " past the end");
    }
    return std::vector<uint8_t>(file.begin() + static_cast<ptrdiff_t>(section.offset),
                                file.begin() + static_cast<ptrdiff_t>(section.offset + section.size));
  }
  // Reached only when no section's name matched.
  throw Error("ELF file: no " + name + " section");
}

}  // namespace minihost
