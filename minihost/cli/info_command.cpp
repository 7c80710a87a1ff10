/*
 * Prints what a plug-in file declares and registers. First come its PIPL properties, read before
 * the plug-in runs. After Startup come the filters it added to the menu and the suites it exports
 * through the 'ADBE' 'expt' property, and after Shutdown every resource in the file. A failed
 * Startup ends the report with status 1, right after the PIPL.
 */
#include <cstring>
#include <iostream>

#include "minihost/cli/commands.h"
#include "minihost/core/host.h"
#include "minihost/core/resources/binary_reader.h"

namespace minihost::cli {

namespace {

void PrintPipl(const Pipl& pipl) {
  std::cout << "PIPL 16000: format " << pipl.format << ", version " << pipl.version << ", "
            << pipl.properties.size() << " properties\n";
  for (const PiplProperty& property : pipl.properties) {
    std::cout << "  '" << FourCharText(property.vendor) << "' '" << FourCharText(property.key)
              << "' id " << property.id << ": ";
    // A kind property prints as a four-character code and the entry point by its name. Any other
    // four-byte value prints as a number, and anything else by its size.
    BinaryReader reader(property.data, "property");
    if (property.key == kKindKey) {
      std::cout << "'" << FourCharText(static_cast<int32_t>(reader.U32())) << "'";
    } else if (property.key == kEntryPointKey) {
      std::cout << "entry point \"" << pipl.EntryPointName() << "\"";
    } else if (property.data.size() == 4) {
      std::cout << reader.U32();
    } else {
      std::cout << property.data.size() << " bytes";
    }
    std::cout << "\n";
  }
}

void PrintExportedSuites(const void* block) {
  const uint8_t* bytes = static_cast<const uint8_t*>(block);
  // The export block opens with a 20-byte head: the data length is at offset 12 and the entry
  // count at 16. The whole block spans 16 plus that length, which bounds the second reader.
  BinaryReader head(bytes, 20, "export property");
  head.Seek(12);
  uint32_t dataLength = head.U32();
  uint32_t count = head.U32();
  BinaryReader reader(bytes, 16 + static_cast<size_t>(dataLength), "export property");
  reader.Seek(20);
  std::cout << "Exported suites ('ADBE' 'expt', " << count << "):\n";
  for (uint32_t i = 0; i < count; ++i) {
    size_t start = reader.offset();
    uint32_t entryLength = reader.U32();
    // Each entry is a length word followed by a name and a version word, and the length counts
    // both. The name prints up to its first zero byte.
    std::vector<uint8_t> name = reader.Bytes(entryLength - 4);
    uint32_t version = reader.U32();
    std::cout << "  \"" << reinterpret_cast<const char*>(name.data()) << "\" version " << version << "\n";
    // Seeking from the entry's start past its length word steps over any padding after the
    // version.
    reader.Seek(start + 4 + entryLength);
  }
}

}  // namespace

int RunInfo(const std::string& pluginPath) {
  Host host(pluginPath);
  std::cout << "Plug-in: " << pluginPath << "\n";
  PrintPipl(host.pipl());

  HostError error = host.Startup();
  if (error != 0) {
    std::cerr << "minihost: the plug-in's startup failed with code " << error << "\n";
    return kExitFailure;
  }
  std::cout << "Filter menu:\n";
  for (const RegisteredFilter& filter : host.filters()) {
    std::cout << "  " << filter.category << " > " << filter.title << " (\"" << filter.internalName << "\")\n";
  }
  PropertiesMessage property{};
  // The block is printed only when the acquire succeeds and yields one, and it is released before
  // Shutdown.
  if (host.AcquireProperty(kAdobeVendor, kExportPropertyKey, &property) == 0 && property.property != nullptr) {
    PrintExportedSuites(property.property);
    host.ReleaseProperty(property.property);
  }
  host.Shutdown();

  std::cout << "Resources:\n";
  for (const Resource& resource : host.resources().all()) {
    std::cout << "  type " << resource.type.ToString() << " id " << resource.id.ToString()
              << " language " << resource.language << ": " << resource.data.size() << " bytes\n";
  }
  return 0;
}

}  // namespace minihost::cli
