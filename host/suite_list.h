// The sixteen suites that the plug-in acquires at every outermost message, in
// the order it walks them: X(Short, Type) for each, where Type is the suite's
// table, k<Type>Name and k<Type>Version its name and version. The plug-in's
// suite table and the host's list of the suites it serves are both made from
// this list.
#pragma once

#include "host/adm_suites.h"
#include "host/ai_suites.h"
#include "host/sp_suites.h"

#define HOST_SUITES(X)                 \
  X(Blocks, BlocksSuite)               \
  X(Access, AccessSuite)               \
  X(MdMemory, MdMemorySuite)           \
  X(FixedMath, FixedMathSuite)         \
  X(Art, ArtSuite)                     \
  X(User, UserSuite)                   \
  X(MatchingArt, MatchingArtSuite)     \
  X(Path, PathSuite)                   \
  X(PathStyle, PathStyleSuite)         \
  X(Random, RandomSuite)               \
  X(Filter, FilterSuite)               \
  X(ADMBasic, ADMBasicSuite)           \
  X(ADMDialog, ADMDialogSuite)         \
  X(ADMItem, ADMItemSuite)             \
  X(ADMIcon, ADMIconSuite)             \
  X(ADMDrawer, ADMDrawerSuite)

#define HOST_SUITE_COUNT_ONE(Short, Type) +1
constexpr int kHostSuiteCount = 0 HOST_SUITES(HOST_SUITE_COUNT_ONE);
#undef HOST_SUITE_COUNT_ONE
static_assert(kHostSuiteCount == 16, "the plug-in acquires sixteen suites");
