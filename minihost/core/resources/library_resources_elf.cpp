#include <fstream>

#include "minihost/core/error.h"
#include "minihost/core/resources/elf_section.h"
#include "minihost/core/resources/library_resources.h"
#include "minihost/core/resources/res_file.h"

namespace minihost {

ResourceSet ReadLibraryResources(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(path + ": cannot open the plug-in library");
  // Read in one piece: hosts are made often (a fresh one for every fault a test injects).
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0) throw Error(path + ": cannot read the plug-in library");
  std::vector<uint8_t> file(static_cast<size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(file.data()), size)) {
    throw Error(path + ": cannot read the plug-in library");
  }
  try {
    return ParseResFile(ReadElfSection(file, kResourceSectionName));
  } catch (const Error& error) {
    throw Error(path + ": " + error.what());
  }
}

}  // namespace minihost
