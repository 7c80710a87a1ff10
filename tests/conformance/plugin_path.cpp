/*
 * A non-empty VANTREL_PLUGIN wins. Otherwise the path is vantrel.dll beside the running test
 * program on Windows, and the compiled-in path elsewhere.
 */
#include "tests/conformance/plugin_path.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace vantrel_test {

std::string PluginPath() {
  const char* fromEnvironment = std::getenv("VANTREL_PLUGIN");
  if (fromEnvironment != nullptr && fromEnvironment[0] != 0) return fromEnvironment;
#ifdef _WIN32
  char program[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
  // A length of 0 or MAX_PATH gives an empty directory. erase(npos + 1) then keeps it empty, so
  // the bare file name is returned.
  std::string directory(program, length < MAX_PATH ? length : 0);
  directory.erase(directory.find_last_of("\\/") + 1);
  return directory + "vantrel.dll";
#else
  return VANTREL_PLUGIN_PATH;
#endif
}

}  // namespace vantrel_test
