/*
 * Serves the host's memory-block and access suites as C function tables. Each entry first reports
 * its call to the current host and returns any refusal unchanged; only then do the block entries
 * hand the request to the host's memory.
 */
#include "minihost/core/host.h"
#include "minihost/core/served_suites.h"

namespace minihost {

namespace {

static HostError HOST_API AllocateBlock(int32_t size, const char* name, void** block) {
  Host& host = Host::Current();
  if (HostError refused = host.calls().Enter(Op::BlocksAllocate)) return refused;
  return host.memory().AllocateBlock(size, name, block);
}

static HostError HOST_API FreeBlock(void* block) {
  Host& host = Host::Current();
  if (HostError refused = host.calls().Enter(Op::BlocksFree)) return refused;
  return host.memory().FreeBlock(block);
}

static HostError HOST_API ReleasePluginAccess(void*) {
  return Host::Current().calls().Enter(Op::AccessRelease);
}

}  // namespace

const BlocksSuite kBlocksSuite = {AllocateBlock, FreeBlock};
// The first slot is null; only the release entry is served here.
const AccessSuite kAccessSuite = {nullptr, ReleasePluginAccess};

}  // namespace minihost
