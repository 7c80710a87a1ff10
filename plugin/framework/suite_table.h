// The host suites that every part of the plug-in calls through, fetched once
// per outermost message: one global pointer per suite of host/suite_list.h,
// named s<Short> (sBlocks, sFixedMath, sADMDialog, ...), null while not acquired.
#pragma once

#include "host/suite_list.h"

#define SUITE_POINTER(Short, Type) extern const Type* s##Short;
HOST_SUITES(SUITE_POINTER)
#undef SUITE_POINTER

struct SuiteTableEntry {
  const char* name;
  int32_t version;
  const void** slot;
};

constexpr int kSuiteTableRows = kHostSuiteCount;
extern const SuiteTableEntry kSuiteTable[kSuiteTableRows];

// Messages currently inside an acquisition; only the outermost acquires and releases.
extern int16_t suiteNesting;

HostError AcquireSuites(const BasicSuite* basic);
HostError ReleaseSuites(const BasicSuite* basic);
