/*
 * Defines the table of suites handed out by name and version, each row pairing a suite's name and
 * version constants with the address of its function table. It also defines three tables that are
 * empty: every member is value-initialised to null.
 */
#include "minihost/core/served_suites.h"

namespace minihost {

// The bound is fixed at sixteen, so a seventeenth row fails to compile. The basic suite's acquire
// and release walk the rows in this order and take the first row whose name and version both
// match.
const ServedSuite kServedSuites[16] = {
    {kBlocksSuiteName, kBlocksSuiteVersion, &kBlocksSuite},
    {kAccessSuiteName, kAccessSuiteVersion, &kAccessSuite},
    {kMdMemorySuiteName, kMdMemorySuiteVersion, &kMdMemorySuite},
    {kFixedMathSuiteName, kFixedMathSuiteVersion, &kFixedMathSuite},
    {kArtSuiteName, kArtSuiteVersion, &kArtSuite},
    {kUserSuiteName, kUserSuiteVersion, &kUserSuite},
    {kMatchingArtSuiteName, kMatchingArtSuiteVersion, &kMatchingArtSuite},
    {kPathSuiteName, kPathSuiteVersion, &kPathSuite},
    {kPathStyleSuiteName, kPathStyleSuiteVersion, &kPathStyleSuite},
    {kRandomSuiteName, kRandomSuiteVersion, &kRandomSuite},
    {kFilterSuiteName, kFilterSuiteVersion, &kFilterSuite},
    {kADMBasicSuiteName, kADMBasicSuiteVersion, &kADMBasicSuite},
    {kADMDialogSuiteName, kADMDialogSuiteVersion, &kADMDialogSuite},
    {kADMItemSuiteName, kADMItemSuiteVersion, &kADMItemSuite},
    {kADMIconSuiteName, kADMIconSuiteVersion, &kADMIconSuite},
    {kADMDrawerSuiteName, kADMDrawerSuiteVersion, &kADMDrawerSuite},
};

// Suites that the plug-in acquires and never calls: empty tables.
const PathStyleSuite kPathStyleSuite = {};
const RandomSuite kRandomSuite = {};
const ADMIconSuite kADMIconSuite = {};

}  // namespace minihost
