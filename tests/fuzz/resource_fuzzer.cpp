// Fuzz target: the readers of a plug-in library's resources, on mutated
// library files: the ELF section reader and the .res records it finds, every
// dialog template, the PIPL and its checks, the string tables. Anything may
// be refused with minihost::Error; nothing may crash, hang or read astray.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "minihost/core/error.h"
#include "minihost/core/resources/dialog_template.h"
#include "minihost/core/resources/elf_section.h"
#include "minihost/core/resources/pipl.h"
#include "minihost/core/resources/res_file.h"
#include "minihost/core/resources/resource_set.h"
#include "minihost/core/resources/string_lists.h"
#if __has_include("minihost/core/pe_resources.h")
#include "minihost/core/resources/pe_resources.h"
#define VANTREL_FUZZ_PE_RESOURCES 1
#endif

namespace {

using minihost::Error;

void ReadEveryResource(const minihost::ResourceSet& resources) {
  for (const minihost::Resource& resource : resources.all()) {
    if (resource.type.name.empty() && resource.type.id == minihost::kDialogResourceType) {
      try {
        minihost::DialogTemplate dialog = minihost::ParseDialogTemplate(resource.data);
        (void)dialog;
      } catch (const Error&) {
      }
    }
  }
  try {
    minihost::Pipl pipl = minihost::ReadCheckedPipl(resources, "fuzz");
    (void)pipl.EntryPointName();
  } catch (const Error&) {
  }
  try {
    minihost::StringLists strings(resources);
    (void)strings.Indexed(16000, 1);
  } catch (const Error&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(data, data + size);
  // A library file as the host finds it.
  try {
    ReadEveryResource(minihost::ParseResFile(minihost::ReadElfSection(file, minihost::kResourceSectionName)));
  } catch (const Error&) {
  }
#if VANTREL_FUZZ_PE_RESOURCES
  try {
    ReadEveryResource(minihost::ParsePeResources(file));
  } catch (const Error&) {
  }
#endif
  // The bytes as a .res file of their own, and as single resources.
  try {
    ReadEveryResource(minihost::ParseResFile(file));
  } catch (const Error&) {
  }
  try {
    minihost::ParseDialogTemplate(file);
  } catch (const Error&) {
  }
  try {
    minihost::ParsePipl(file);
  } catch (const Error&) {
  }
  return 0;
}
