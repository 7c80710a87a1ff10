/*
 * Walks the records of a .res file in order, turning each into a Resource. A record starts with
 * its data size and header size, followed by type, name and language. The reader then jumps to the
 * data by the header size and realigns to 4 bytes before the next record.
 */
#include "minihost/core/resources/res_file.h"

#include "minihost/core/error.h"
#include "minihost/core/resources/binary_reader.h"

namespace minihost {

namespace {

ResourceKey ReadKey(BinaryReader& reader) {
  // 0xFFFF marks a numeric key; anything else starts a zero-terminated UTF-16 name.
  if (reader.PeekU16() == 0xFFFF) {
    reader.U16();
    return ResourceKey::Number(reader.U16());
  }
  return ResourceKey::Named(reader.WideString());
}

}  // namespace

ResourceSet ParseResFile(const std::vector<uint8_t>& bytes) {
  ResourceSet set;
  BinaryReader reader(bytes, "resource file");
  while (reader.remaining() > 0) {
    size_t start = reader.offset();
    uint32_t dataSize = reader.U32();
    uint32_t headerSize = reader.U32();
    // 32 bytes is the smallest header this accepts. The header size includes the two words already
    // read, hence the + 8.
    if (headerSize < 32 || headerSize > reader.remaining() + 8) {
      throw Error("resource file: bad record header at offset " + std::to_string(start));
    }
    Resource resource;
    resource.type = ReadKey(reader);
    resource.id = ReadKey(reader);
    reader.AlignTo(4);
    reader.U32();  // data version
    reader.U16();  // memory flags
    resource.language = reader.U16();
    // Jumps by the declared header size, so any header fields after the language are skipped.
    reader.Seek(start + headerSize);
    resource.data = reader.Bytes(dataSize);
    reader.AlignTo(4);
    // The leading empty record only marks the file as 32-bit.
    if (dataSize == 0 && resource.type.name.empty() && resource.type.id == 0) continue;
    set.Add(std::move(resource));
  }
  return set;
}

}  // namespace minihost
