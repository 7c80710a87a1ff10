#include "minihost/core/served_suites.h"

namespace minihost {

// Served empty until the document model and the dialog manager serve them.
const FixedMathSuite kFixedMathSuite = {};
const ArtSuite kArtSuite = {};
const UserSuite kUserSuite = {};
const MatchingArtSuite kMatchingArtSuite = {};
const PathSuite kPathSuite = {};
const ADMItemSuite kADMItemSuite = {};
const ADMDrawerSuite kADMDrawerSuite = {};

}  // namespace minihost
