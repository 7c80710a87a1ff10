/*
 * Handles the plug-in's lifecycle and property messages. Startup allocates the globals block from
 * the Blocks suite, zeroes it and registers the filters into it. Unload hands the block's pointer
 * over in the message, reload takes it back, and shutdown frees it. The property messages build,
 * and later free, the export property block that lists the suites in exportedSuites.
 */
#include "plugin/framework/lifecycle.h"

#include <cstring>

#include "plugin/framework/filter_registration.h"
#include "plugin/framework/plugin_globals.h"
#include "plugin/framework/suite_table.h"

PluginGlobals* gPluginGlobals = nullptr;

namespace {

struct ExportedSuite {
  const char* name;
  int32_t version;
};

// Suites that the plug-in lists in its export property.
const ExportedSuite exportedSuites[] = {
    {"ADM grody Dialog", 1},
};
constexpr int32_t kExportedSuiteCount = sizeof(exportedSuites) / sizeof(exportedSuites[0]);

// Adds one byte for the terminator and rounds up to four bytes: a 16-character name takes 17
// bytes, padded to 20.
int32_t PaddedNameLength(const char* name) {
  int32_t length = static_cast<int32_t>(std::strlen(name)) + 1;
  return (length + 3) & ~3;
}

// Writes the value least significant byte first, whatever the platform's byte order.
void PutWord(unsigned char* at, int32_t value) {
  uint32_t bits = static_cast<uint32_t>(value);
  at[0] = static_cast<unsigned char>(bits);
  at[1] = static_cast<unsigned char>(bits >> 8);
  at[2] = static_cast<unsigned char>(bits >> 16);
  at[3] = static_cast<unsigned char>(bits >> 24);
}

// Once the globals block exists, the filters are registered into it.
HostError AfterStartup(HostMessage* message) { return AddFilters(message); }

HostError AcquireBlocks(const BasicSuite* basic) {
  return basic->acquireSuite(kBlocksSuiteName, kBlocksSuiteVersion,
                             reinterpret_cast<const void**>(&sBlocks));
}

void ReleaseBlocks(const BasicSuite* basic) {
  basic->releaseSuite(kBlocksSuiteName, kBlocksSuiteVersion);
}

}  // namespace

HostError OnStartup(HostMessage* message) {
  void* block = nullptr;
  HostError error = sBlocks->allocateBlock(sizeof(PluginGlobals), "globals", &block);
  if (error != 0) return error;
  // Cleared so that the filter handles are defined even when registration adds none.
  std::memset(block, 0, sizeof(PluginGlobals));
  gPluginGlobals = static_cast<PluginGlobals*>(block);
  return AfterStartup(message);
}

HostError OnUnload(HostMessage* message) {
  // OnReload reads the pointer back from this same field of its message.
  message->globals = gPluginGlobals;
  return 0;
}

HostError OnReload(HostMessage* message) {
  gPluginGlobals = static_cast<PluginGlobals*>(message->globals);
  suiteNesting = 0;
  return 0;
}

HostError OnShutdown(HostMessage* message) {
  // The Blocks suite is acquired only for this free. If acquiring it fails, the block is kept and
  // the error returned, while message->globals is still cleared.
  HostError error = AcquireBlocks(message->basic);
  if (error == 0) {
    if (gPluginGlobals != nullptr) sBlocks->freeBlock(gPluginGlobals);
    gPluginGlobals = nullptr;
    ReleaseBlocks(message->basic);
  }
  message->globals = nullptr;
  return error;
}

HostError OnAcquireProperty(PropertiesMessage* message) {
  HostError error = AcquireBlocks(message->d.basic);
  if (error != 0) return error;
  if (message->vendorId == kAdobeVendor && message->propertyKey == kExportPropertyKey) {
    // The data holds four bytes for the suite count, then for each suite a length word, the padded
    // name and a version word. One suite with a 16-character name gives 4 + 8 + 20 = 32, in a
    // 48-byte block with the 16-byte header.
    int32_t dataLength = 4;
    for (const ExportedSuite& suite : exportedSuites) dataLength += 8 + PaddedNameLength(suite.name);
    void* block = nullptr;
    error = sBlocks->allocateBlock(dataLength + 16, "properties", &block);
    if (error != 0) {
      ReleaseBlocks(message->d.basic);
      return error;
    }
    message->property = block;
    message->refCon = 0;
    // Cleared first: the padding after each name is part of what the host reads.
    unsigned char* bytes = static_cast<unsigned char*>(block);
    std::memset(bytes, 0, static_cast<size_t>(dataLength) + 16);
    PutWord(bytes + 0, kAdobeVendor);
    PutWord(bytes + 4, kExportPropertyKey);
    PutWord(bytes + 8, 0);
    PutWord(bytes + 12, dataLength);
    PutWord(bytes + 16, kExportedSuiteCount);
    unsigned char* at = bytes + 20;
    for (const ExportedSuite& suite : exportedSuites) {
      int32_t padded = PaddedNameLength(suite.name);
      // The entry's length word counts the padded name and the version word after it.
      PutWord(at, padded + 4);
      std::memcpy(at + 4, suite.name, std::strlen(suite.name) + 1);
      PutWord(at + 4 + padded, suite.version);
      at += 8 + padded;
    }
  }
  // The suite is released on this path as well. For any other vendor or key, no property is set
  // and 0 is returned.
  ReleaseBlocks(message->d.basic);
  return 0;
}

HostError OnReleaseProperty(PropertiesMessage* message) {
  HostError error = AcquireBlocks(message->d.basic);
  if (error != 0) return error;
  sBlocks->freeBlock(message->property);
  ReleaseBlocks(message->d.basic);
  return 0;
}
