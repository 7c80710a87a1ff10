/*
 * Serves the blocks suite. Each call is counted and may be refused; otherwise allocation and
 * freeing pass to the host's memory, and its error code is returned unchanged.
 */
#include "minihost/core/host.h"
#include "minihost/core/suites/served_boundary.h"
#include "minihost/core/suites/served_suites.h"

namespace minihost {

namespace {

HostError AllocateBlock(int32_t size, const char* name, void** block) {
  Host& host = Host::Current();
  if (HostError refused = host.calls().Enter(Op::BlocksAllocate)) return refused;
  return host.memory().AllocateBlock(size, name, block);
}

HostError FreeBlock(void* block) {
  Host& host = Host::Current();
  if (HostError refused = host.calls().Enter(Op::BlocksFree)) return refused;
  return host.memory().FreeBlock(block);
}

}  // namespace

const BlocksSuite kBlocksSuite = {Served<AllocateBlock>, Served<FreeBlock>};

}  // namespace minihost
