/*
 * Serves the basic suite. It acquires and releases suites from kServedSuites by exact name and
 * version, keeping a count of acquisitions and releases for each name on the host. It also
 * compares strings.
 */
#include <cstring>

#include "minihost/core/host.h"
#include "minihost/core/suites/served_boundary.h"
#include "minihost/core/suites/served_suites.h"

namespace minihost {

namespace {

HostError AcquireSuite(const char* name, int32_t version, const void** suite) {
  Host& host = Host::Current();
  if (HostError refused = host.calls().Enter(Op::BasicAcquireSuite)) return refused;
  for (const ServedSuite& served : kServedSuites) {
    // Both must match, so a known name at another version answers kSuiteNotFoundError and writes
    // nothing to *suite.
    if (std::strcmp(served.name, name) == 0 && served.version == version) {
      *suite = served.table;
      // Counts are keyed by the requested name; a failed lookup counts nothing.
      ++host.suiteUse()[name].acquired;
      return 0;
    }
  }
  return kSuiteNotFoundError;
}

HostError ReleaseSuite(const char* name, int32_t version) {
  Host& host = Host::Current();
  if (HostError refused = host.calls().Enter(Op::BasicReleaseSuite)) return refused;
  for (const ServedSuite& served : kServedSuites) {
    if (std::strcmp(served.name, name) == 0 && served.version == version) {
      SuiteUse& use = host.suiteUse()[name];
      // A release is refused while outstanding() is zero or less, and the counts stay unchanged.
      if (use.outstanding() <= 0) return kSuiteNotFoundError;
      ++use.released;
      return 0;
    }
  }
  return kSuiteNotFoundError;
}

int32_t StringsEqual(const char* a, const char* b) noexcept {
  return std::strcmp(a, b) == 0 ? 1 : 0;
}

int32_t IsEqual(const char* a, const char* b) {
  // The count's result is ignored: the comparison is answered whether or not the call was refused.
  Host::Current().calls().Enter(Op::BasicIsEqual);
  return StringsEqual(a, b);
}

}  // namespace

// Should counting the comparison fail, the comparison still needs nothing of the host.
const BasicSuite kBasicSuite = {Served<AcquireSuite>, Served<ReleaseSuite>,
                                Served<IsEqual, StringsEqual>};

}  // namespace minihost
