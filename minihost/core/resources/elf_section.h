// Finds a named section in the bytes of an ELF file (32- or 64-bit, little-endian).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace minihost {

// Throws Error when the bytes are not such an ELF file or have no section of that name.
std::vector<uint8_t> ReadElfSection(const std::vector<uint8_t>& file, const std::string& name);

constexpr const char* kResourceSectionName = ".rsrc";

}  // namespace minihost
