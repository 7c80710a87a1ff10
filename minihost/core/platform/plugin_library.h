// Loads a plug-in library and finds its entry point: dlopen on Linux,
// LoadLibrary on Windows.
#pragma once

#include <string>

#include "host/messages.h"

namespace minihost {

class PluginLibrary {
 public:
  PluginLibrary() = default;
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;
  ~PluginLibrary() { Unload(); }

  // Throws Error when the library cannot be loaded or has no function `entryName`.
  void Load(const std::string& path, const std::string& entryName);
  void Unload();
  bool loaded() const { return handle_ != nullptr; }
  PluginMainProc entry() const { return entry_; }
  // The system's handle of the loaded library (HMODULE on Windows).
  void* handle() const { return handle_; }

 private:
  void* handle_ = nullptr;
  PluginMainProc entry_ = nullptr;
#if defined(_WIN32)
  // The library's import of the system beep while minihost counts it.
  void** beepImport_ = nullptr;
  void* systemBeep_ = nullptr;
#endif
};

}  // namespace minihost
