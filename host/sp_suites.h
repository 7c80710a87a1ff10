// The host's "SP" suites: the basic suite of every message, blocks and access.
#pragma once

#include "host/host_types.h"

extern "C" {

// The suite handed over with every message: acquireSuite fills *suite with the table for a name
// and version, and releaseSuite gives it back by the same name and version.
struct BasicSuite {
  HostError(HOST_API* acquireSuite)(const char* name, int32_t version, const void** suite);
  HostError(HOST_API* releaseSuite)(const char* name, int32_t version);
  int32_t(HOST_API* isEqual)(const char* a, const char* b);  // non-zero when equal
};

constexpr const char* kBlocksSuiteName = "SP Blocks Suite";
constexpr int32_t kBlocksSuiteVersion = 2;
struct BlocksSuite {
  // The name labels the block; its address comes back in *block, and it is given back through
  // freeBlock.
  HostError(HOST_API* allocateBlock)(int32_t size, const char* name, void** block);
  HostError(HOST_API* freeBlock)(void* block);
};

constexpr const char* kAccessSuiteName = "SP Access Suite";
constexpr int32_t kAccessSuiteVersion = 3;
struct AccessSuite {
  UnusedSuiteEntry unused0;
  HostError(HOST_API* releasePluginAccess)(void* access);
};

}  // extern "C"

// Entry n sits n pointers into its table; the placeholder in AccessSuite keeps releasePluginAccess
// at 1.
static_assert(offsetof(BasicSuite, isEqual) == 2 * sizeof(void*), "entry 2");
static_assert(offsetof(BlocksSuite, freeBlock) == 1 * sizeof(void*), "entry 1");
static_assert(offsetof(AccessSuite, releasePluginAccess) == 1 * sizeof(void*), "entry 1");
