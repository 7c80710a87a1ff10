// The host suites that every part of the plug-in calls through, fetched once
// per outermost message.
#pragma once

#include "host/adm_suites.h"
#include "host/ai_suites.h"
#include "host/sp_suites.h"

extern const BlocksSuite* sBlocks;
extern const AccessSuite* sAccess;
extern const MdMemorySuite* sMdMemory;
extern const FixedMathSuite* sFixedMath;
extern const ArtSuite* sArt;
extern const UserSuite* sUser;
extern const MatchingArtSuite* sMatchingArt;
extern const PathSuite* sPath;
extern const PathStyleSuite* sPathStyle;
extern const RandomSuite* sRandom;
extern const FilterSuite* sFilter;
extern const ADMBasicSuite* sADMBasic;
extern const ADMDialogSuite* sADMDialog;
extern const ADMItemSuite* sADMItem;
extern const ADMIconSuite* sADMIcon;
extern const ADMDrawerSuite* sADMDrawer;

struct SuiteTableEntry {
  const char* name;
  int32_t version;
  const void** slot;
};

constexpr int kSuiteTableRows = 16;
extern const SuiteTableEntry kSuiteTable[kSuiteTableRows];

// Messages currently inside an acquisition; only the outermost acquires and releases.
extern int16_t suiteNesting;

HostError AcquireSuites(const BasicSuite* basic);
HostError ReleaseSuites(const BasicSuite* basic);
