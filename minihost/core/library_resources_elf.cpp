/*
 * Reads the whole plug-in file into memory, takes its resource section out of the ELF image and
 * parses it as a resource set; any Error on the way comes back prefixed with the file's path.
 */
#include <fstream>
#include <iterator>

#include "minihost/core/elf_section.h"
#include "minihost/core/error.h"
#include "minihost/core/resource_set.h"

namespace minihost {

ResourceSet ReadLibraryResources(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(path + ": cannot open the plug-in library");
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    return ParseResFile(ReadElfSection(file, kResourceSectionName));
  } catch (const Error& error) {
    throw Error(path + ": " + error.what());
  }
}

}  // namespace minihost
