// The compiled resources that windres writes as a .res file: a run of
// records, each a header (sizes, type, name, language) and its data. The
// Linux library carries them as its .rsrc section.
#pragma once

#include <cstdint>
#include <vector>

#include "minihost/core/resources/resource_set.h"

namespace minihost {

// Parses the records of a compiled .res file. Throws Error on a malformed file.
ResourceSet ParseResFile(const std::vector<uint8_t>& bytes);

}  // namespace minihost
