#include "minihost/core/host.h"
#include "minihost/core/suites/served_boundary.h"
#include "minihost/core/suites/served_suites.h"

namespace minihost {

namespace {

// The plug-in never takes an access reference; the call is counted and served.
HostError ReleasePluginAccess(void*) { return Host::Current().calls().Enter(Op::AccessRelease); }

}  // namespace

const AccessSuite kAccessSuite = {.releasePluginAccess = Served<ReleasePluginAccess>};

}  // namespace minihost
