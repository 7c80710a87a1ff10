/*
 * Parses a plug-in property list and checks that it describes a loadable plug-in. ParsePipl reads
 * a short header and a counted run of properties, each with a vendor, key, id and length-prefixed
 * data, and rejects leftover bytes. ReadCheckedPipl finds the PIPL resource, parses it, and
 * requires a 'kind' of 'SPEA' and a non-empty entry point name. Every error it throws starts with
 * the library path.
 */
#include "minihost/core/resources/pipl.h"

#include "minihost/core/error.h"
#include "minihost/core/resources/binary_reader.h"

namespace minihost {

std::string FourCharText(int32_t code) {
  uint32_t bits = static_cast<uint32_t>(code);
  std::string text;
  // Emits the most significant byte first.
  for (int shift = 24; shift >= 0; shift -= 8) {
    text.push_back(static_cast<char>((bits >> shift) & 0xFF));
  }
  return text;
}

const PiplProperty* Pipl::Find(int32_t vendor, int32_t key) const {
  for (const PiplProperty& property : properties) {
    // When a vendor and key pair repeats, the first match is returned.
    if (property.vendor == vendor && property.key == key) return &property;
  }
  return nullptr;
}

std::string Pipl::EntryPointName() const {
  const PiplProperty* property = Find(kAdobeVendor, kEntryPointKey);
  if (property == nullptr) return {};
  std::string name;
  for (uint8_t byte : property->data) {
    // The data is padded to a multiple of 4, so the name ends at its first zero byte; with no zero
    // byte it takes all the data.
    if (byte == 0) break;
    name.push_back(static_cast<char>(byte));
  }
  return name;
}

Pipl ParsePipl(const std::vector<uint8_t>& bytes) {
  BinaryReader reader(bytes, "PIPL");
  Pipl pipl;
  pipl.format = reader.U16();
  pipl.version = static_cast<int32_t>(reader.U32());
  uint32_t count = reader.U32();
  // Each property needs at least 16 header bytes, so a larger count cannot fit and is rejected
  // before any loop runs. For example, 100 bytes allow at most 6 properties.
  if (count > bytes.size() / 16) throw Error("PIPL: property count " + std::to_string(count) + " is too large");
  for (uint32_t i = 0; i < count; ++i) {
    PiplProperty property;
    property.vendor = static_cast<int32_t>(reader.U32());
    property.key = static_cast<int32_t>(reader.U32());
    property.id = static_cast<int32_t>(reader.U32());
    uint32_t length = reader.U32();
    // Stored lengths are already padded, so one that is not a multiple of 4 means the stream is
    // misread.
    if (length % 4 != 0) {
      throw Error("PIPL: property '" + FourCharText(property.key) + "' has a length of " +
                  std::to_string(length) + ", not a multiple of 4");
    }
    property.data = reader.Bytes(length);
    pipl.properties.push_back(std::move(property));
  }
  // Leftover bytes mean the count and the properties disagree.
  if (reader.remaining() != 0) throw Error("PIPL: " + std::to_string(reader.remaining()) + " bytes after the last property");
  return pipl;
}

Pipl ReadCheckedPipl(const ResourceSet& resources, const std::string& path) {
  const Resource* resource =
      resources.Find(ResourceKey::Named(kPiplResourceType), ResourceKey::Number(kPiplResourceId));
  if (resource == nullptr) throw Error(path + ": no plug-in property list (PIPL 16000)");
  Pipl pipl;
  try {
    pipl = ParsePipl(resource->data);
  } catch (const Error& error) {
    throw Error(path + ": malformed plug-in property list: " + error.what());
  }
  const PiplProperty* kind = pipl.Find(kAdobeVendor, kKindKey);
  // At least 4 bytes are needed for the 32-bit kind code read next.
  if (kind == nullptr || kind->data.size() < 4) throw Error(path + ": the PIPL has no 'kind' property");
  BinaryReader kindReader(kind->data, "PIPL 'kind'");
  int32_t kindCode = static_cast<int32_t>(kindReader.U32());
  if (kindCode != kPluginKind) {
    throw Error(path + ": the PIPL's kind is '" + FourCharText(kindCode) + "', not 'SPEA'");
  }
  if (pipl.EntryPointName().empty()) throw Error(path + ": the PIPL names no entry point ('wx86')");
  return pipl;
}

}  // namespace minihost
