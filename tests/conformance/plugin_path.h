// Where the plug-in under test is.
#pragma once

#include <string>

namespace vantrel_test {

// $VANTREL_PLUGIN when set; otherwise the library this build made: on Windows
// vantrel.dll beside the test program, elsewhere the path compiled in.
std::string PluginPath();

}  // namespace vantrel_test
