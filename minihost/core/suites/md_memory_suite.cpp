/*
 * Serves the handle memory suite: after counting the call, it passes making and disposing of
 * handles to the host's memory.
 */
#include "minihost/core/host.h"
#include "minihost/core/suites/served_boundary.h"
#include "minihost/core/suites/served_suites.h"

namespace minihost {

namespace {

HostError NewHandle(int32_t size, MdHandle* handle) {
  Host& host = Host::Current();
  if (HostError refused = host.calls().Enter(Op::MdNewHandle)) return refused;
  // When TakeGiveNoHandle returns true, the call answers 0 and leaves *handle unwritten.
  if (host.memory().TakeGiveNoHandle()) return 0;
  return host.memory().NewHandle(size, handle);
}

HostError DisposeHandle(MdHandle handle) {
  Host& host = Host::Current();
  if (HostError refused = host.calls().Enter(Op::MdDisposeHandle)) return refused;
  return host.memory().DisposeHandle(handle);
}

}  // namespace

const MdMemorySuite kMdMemorySuite = {Served<NewHandle>, Served<DisposeHandle>};

}  // namespace minihost
