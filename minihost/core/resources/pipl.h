// The plug-in property list that the host reads before it loads a library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/messages.h"
#include "minihost/core/resources/resource_set.h"

namespace minihost {

struct PiplProperty {
  int32_t vendor = 0;
  int32_t key = 0;
  int32_t id = 0;
  std::vector<uint8_t> data;  // as stored, padded to a multiple of 4
};

struct Pipl {
  uint16_t format = 0;
  int32_t version = 0;
  std::vector<PiplProperty> properties;

  const PiplProperty* Find(int32_t vendor, int32_t key) const;
  // The entry point that the 'wx86' property names.
  std::string EntryPointName() const;
};

constexpr uint16_t kPiplResourceId = 16000;
constexpr const char* kPiplResourceType = "PIPL";
// The properties the host reads, all of vendor 'ADBE' (kAdobeVendor).
constexpr int32_t kKindKey = FourCharCode("kind");
constexpr int32_t kEntryPointKey = FourCharCode("wx86");
constexpr int32_t kPluginKind = FourCharCode("SPEA");

// Parses the PIPL bytes. Throws Error on malformed data.
Pipl ParsePipl(const std::vector<uint8_t>& bytes);

// Finds, parses and checks the PIPL of a library: present, well-formed, of kind
// 'SPEA', naming an entry point. Throws Error with a message naming `path`.
Pipl ReadCheckedPipl(const ResourceSet& resources, const std::string& path);

std::string FourCharText(int32_t code);

}  // namespace minihost
