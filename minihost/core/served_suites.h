// The suite tables that minihost hands out, by name and version. The
// operations behind them are file-local functions with the suites' cdecl
// convention, so that no name of theirs can meet another in the process.
#pragma once

#include "host/adm_suites.h"
#include "host/ai_suites.h"
#include "host/sp_suites.h"

namespace minihost {

struct ServedSuite {
  const char* name;
  int32_t version;
  const void* table;
};

// The sixteen suites of the plug-in's table, at exactly their versions.
extern const ServedSuite kServedSuites[16];

extern const BasicSuite kBasicSuite;
extern const BlocksSuite kBlocksSuite;
extern const AccessSuite kAccessSuite;
extern const MdMemorySuite kMdMemorySuite;
extern const FixedMathSuite kFixedMathSuite;
extern const ArtSuite kArtSuite;
extern const UserSuite kUserSuite;
extern const MatchingArtSuite kMatchingArtSuite;
extern const PathSuite kPathSuite;
extern const PathStyleSuite kPathStyleSuite;
extern const RandomSuite kRandomSuite;
extern const FilterSuite kFilterSuite;
extern const ADMBasicSuite kADMBasicSuite;
extern const ADMDialogSuite kADMDialogSuite;
extern const ADMItemSuite kADMItemSuite;
extern const ADMIconSuite kADMIconSuite;
extern const ADMDrawerSuite kADMDrawerSuite;

}  // namespace minihost
