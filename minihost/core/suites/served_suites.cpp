#include "minihost/core/suites/served_suites.h"

namespace minihost {

#define SERVED_ROW(Short, Type) {k##Type##Name, k##Type##Version, &k##Type},
const ServedSuite kServedSuites[kHostSuiteCount] = {HOST_SUITES(SERVED_ROW)};
#undef SERVED_ROW

// Suites that the plug-in acquires and never calls: empty tables.
const PathStyleSuite kPathStyleSuite = {};
const RandomSuite kRandomSuite = {};
const ADMIconSuite kADMIconSuite = {};

}  // namespace minihost
