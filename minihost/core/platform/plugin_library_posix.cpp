/*
 * Loads the plug-in with dlopen, resolving every symbol at once and keeping them out of the global
 * namespace, and looks up the entry point by name. Any library loaded before is unloaded first, so
 * a failed Load leaves none loaded.
 */
#include <dlfcn.h>

#include "minihost/core/error.h"
#include "minihost/core/platform/plugin_library.h"

namespace minihost {

void PluginLibrary::Load(const std::string& path, const std::string& entryName) {
  Unload();
  // A path without a slash would be searched for; the host names its file exactly.
  std::string exact = path.find('/') == std::string::npos ? "./" + path : path;
  void* handle = dlopen(exact.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) throw Error(path + ": cannot load the plug-in library: " + dlerror());
  void* entry = dlsym(handle, entryName.c_str());
  if (entry == nullptr) {
    // Closed before throwing, so no library stays loaded without an entry point.
    dlclose(handle);
    throw Error(path + ": the PIPL names the entry point '" + entryName +
                "', which the library does not export");
  }
  handle_ = handle;
  entry_ = reinterpret_cast<PluginMainProc>(entry);
}

void PluginLibrary::Unload() {
  if (handle_ != nullptr) dlclose(handle_);
  handle_ = nullptr;
  entry_ = nullptr;
}

}  // namespace minihost
