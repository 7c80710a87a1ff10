// The resources of a plug-in library file, read without running it: the PE
// resource directory of a DLL on Windows, the .rsrc section (a .res file) of
// an ELF library elsewhere.
#pragma once

#include <string>

#include "minihost/core/resources/resource_set.h"

namespace minihost {

// Throws Error naming `path` when the file cannot be read or holds no resources.
ResourceSet ReadLibraryResources(const std::string& path);

}  // namespace minihost
