#include <cstring>

#include "minihost/core/host.h"
#include "minihost/core/suites/served_suites.h"

namespace minihost {

namespace {

HostError HOST_API AcquireSuite(const char* name, int32_t version, const void** suite) {
  Host& host = Host::Current();
  if (HostError refused = host.calls().Enter(Op::BasicAcquireSuite)) return refused;
  for (const ServedSuite& served : kServedSuites) {
    if (std::strcmp(served.name, name) == 0 && served.version == version) {
      *suite = served.table;
      ++host.suiteUse()[name].acquired;
      return 0;
    }
  }
  return kSuiteNotFoundError;
}

HostError HOST_API ReleaseSuite(const char* name, int32_t version) {
  Host& host = Host::Current();
  if (HostError refused = host.calls().Enter(Op::BasicReleaseSuite)) return refused;
  for (const ServedSuite& served : kServedSuites) {
    if (std::strcmp(served.name, name) == 0 && served.version == version) {
      SuiteUse& use = host.suiteUse()[name];
      if (use.outstanding() <= 0) return kSuiteNotFoundError;
      ++use.released;
      return 0;
    }
  }
  return kSuiteNotFoundError;
}

int32_t HOST_API IsEqual(const char* a, const char* b) {
  Host::Current().calls().Enter(Op::BasicIsEqual);
  return std::strcmp(a, b) == 0 ? 1 : 0;
}

}  // namespace

const BasicSuite kBasicSuite = {AcquireSuite, ReleaseSuite, IsEqual};

}  // namespace minihost
