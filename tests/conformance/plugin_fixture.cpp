/*
 * A non-empty VANTREL_PLUGIN environment value is used as the plug-in path; otherwise the
 * compiled-in VANTREL_PLUGIN_PATH is returned.
 */
#include "tests/conformance/plugin_fixture.h"

#include <cstdlib>

namespace vantrel_test {

std::string PluginPath() {
  const char* fromEnvironment = std::getenv("VANTREL_PLUGIN");
  if (fromEnvironment != nullptr && fromEnvironment[0] != 0) return fromEnvironment;
  return VANTREL_PLUGIN_PATH;
}

}  // namespace vantrel_test
