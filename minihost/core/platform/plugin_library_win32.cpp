/*
 * Loads the plug-in with LoadLibraryA, looks up its entry point and points its import of
 * MessageBeep at the counting function. Unload puts the import back before it frees the library,
 * and Load unloads any earlier library first.
 */
#include <windows.h>

#include "minihost/core/error.h"
#include "minihost/core/platform/plugin_library.h"
#include "minihost/core/platform/system_beep_win32.h"

namespace minihost {

void PluginLibrary::Load(const std::string& path, const std::string& entryName) {
  Unload();
  HMODULE module = LoadLibraryA(path.c_str());
  if (module == nullptr) {
    throw Error(path + ": cannot load the plug-in library (error " + std::to_string(GetLastError()) + ")");
  }
  FARPROC entry = GetProcAddress(module, entryName.c_str());
  if (entry == nullptr) {
    // Freed before throwing, so no library stays loaded without an entry point.
    FreeLibrary(module);
    throw Error(path + ": the PIPL names the entry point '" + entryName +
                "', which the library does not export");
  }
  handle_ = module;
  entry_ = reinterpret_cast<PluginMainProc>(reinterpret_cast<void*>(entry));
  // Null when the library does not import MessageBeep from user32; restoring then does nothing.
  beepImport_ = RedirectSystemBeep(module, &systemBeep_);
}

void PluginLibrary::Unload() {
  if (handle_ != nullptr) {
    // The import slot lies in the library's own memory, so it is written back while the library is
    // still loaded.
    RestoreSystemBeep(beepImport_, systemBeep_);
    FreeLibrary(static_cast<HMODULE>(handle_));
  }
  beepImport_ = nullptr;
  systemBeep_ = nullptr;
  handle_ = nullptr;
  entry_ = nullptr;
}

}  // namespace minihost
