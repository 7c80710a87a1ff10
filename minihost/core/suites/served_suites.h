// The suite tables that minihost hands out: the basic suite of every message,
// and the sixteen suites of host/suite_list.h by name and version, each table
// named k<Type> (kBlocksSuite, kFixedMathSuite, ...). The operations behind
// them are file-local functions, so that no name of theirs can meet another in
// the process, handed out through their boundaries (served_boundary.h); one
// file serves each suite.
#pragma once

#include "host/suite_list.h"

namespace minihost {

struct ServedSuite {
  const char* name;
  int32_t version;
  const void* table;
};

// Every suite that the plug-in acquires, at exactly its version.
extern const ServedSuite kServedSuites[kHostSuiteCount];

extern const BasicSuite kBasicSuite;
#define SERVED_TABLE(Short, Type) extern const Type k##Type;
HOST_SUITES(SERVED_TABLE)
#undef SERVED_TABLE

}  // namespace minihost
