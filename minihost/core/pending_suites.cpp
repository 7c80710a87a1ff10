#include "minihost/core/served_suites.h"

namespace minihost {

// Served empty until the dialog manager serves them.
const ADMItemSuite kADMItemSuite = {};
const ADMDrawerSuite kADMDrawerSuite = {};

}  // namespace minihost
