// Reads the resource directory of a PE file (a DLL or a program, 32- or
// 64-bit) from its bytes, without loading it: the same resources that the
// Windows loader finds, on any system.
#pragma once

#include <cstdint>
#include <vector>

#include "minihost/core/resources/resource_set.h"

namespace minihost {

// Every resource of the file, in directory order (type, then name, then
// language). A file without resources gives an empty set. Throws Error when
// the bytes are not a PE file or its resource directory is malformed.
ResourceSet ParsePeResources(const std::vector<uint8_t>& file);

}  // namespace minihost
