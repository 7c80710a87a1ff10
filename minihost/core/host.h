// minihost's core: one loaded plug-in, the suites served to it, and the
// messages of a host session.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "host/messages.h"
#include "minihost/core/document/document.h"
#include "minihost/core/fixed/fixed_arithmetic.h"
#include "minihost/core/host_calls.h"
#include "minihost/core/memory/memory_store.h"
#include "minihost/core/platform/plugin_library.h"
#include "minihost/core/resources/pipl.h"
#include "minihost/core/resources/resource_set.h"
#include "minihost/core/resources/string_lists.h"
#include "minihost/core/ui/dialog_manager.h"
#include "minihost/core/ui/user_interaction.h"

namespace minihost {

struct RegisteredFilter {
  std::string category;
  std::string title;
  std::string internalName;
  int32_t options = 0;
};

struct SuiteUse {
  uint64_t acquired = 0;
  uint64_t released = 0;
  int64_t outstanding() const { return static_cast<int64_t>(acquired - released); }
};

class Host {
 public:
  // Reads the library's resources, checks its PIPL and loads it. Throws Error.
  explicit Host(const std::string& pluginPath);
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  ~Host();

  // The host whose suites the plug-in is calling; there is one at a time.
  static Host& Current() {
    if (current_ == nullptr) NoCurrentHost();
    return *current_;
  }
  static Host* CurrentOrNull() { return current_; }

  // Sends a message whose head this host fills (plug-in reference, the kept
  // globals word, the basic suite) and keeps the globals word it comes back with.
  HostError Send(const char* caller, const char* selector, HostMessage* message);

  HostError Startup();
  HostError Shutdown();
  HostError About();
  // "SP Access" Unload, then really unloads the library; Reload loads it again
  // and hands the kept globals back.
  HostError Unload();
  HostError Reload();
  HostError AcquireProperty(int32_t vendor, int32_t key, PropertiesMessage* message);
  HostError ReleaseProperty(void* property);
  // "AI Filter" messages with the kept `parameters` handle of that filter.
  HostError GetParameters(FilterHandle filter);
  HostError Go(FilterHandle filter);
  HostError SendFilterMessage(const char* selector, FilterHandle filter);

  const std::string& pluginPath() const { return pluginPath_; }
  const ResourceSet& resources() const { return resources_; }
  const Pipl& pipl() const { return pipl_; }
  StringLists& strings() { return strings_; }
  HostCalls& calls() { return calls_; }
  MemoryStore& memory() { return memory_; }
  PluginRef pluginRef() { return reinterpret_cast<PluginRef>(&pluginToken_); }
  bool libraryLoaded() const { return library_.loaded(); }
  void* libraryHandle() const { return library_.handle(); }

  Document& document() { return document_; }
  DialogManager& dialogs() { return dialogs_; }
  const DialogManager& dialogs() const { return dialogs_; }
  UserInteraction& user() { return user_; }
  // Messages the plug-in is inside now (more than one while they nest).
  int messageDepth() const { return messageDepth_; }

  void* globals() const { return globals_; }
  MdHandle& parameters(FilterHandle filter) { return parameters_[filter]; }

  // Filter suite.
  FilterHandle AddFilter(RegisteredFilter filter);
  const std::deque<RegisteredFilter>& filters() const { return filters_; }
  FilterHandle filterHandle(size_t index);

  // Basic suite bookkeeping.
  std::map<std::string, SuiteUse>& suiteUse() { return suiteUse_; }
  uint64_t totalAcquisitions() const;
  uint64_t totalReleases() const;

  // What the Fixed Math suite cut to 32 bits since it was last cleared.
  OutOfRange& outOfRange() { return outOfRange_; }

  // System beeps heard from the plug-in.
  void CountBeep() { ++beeps_; }
  int beeps() const { return beeps_; }

 private:
  [[noreturn]] static void NoCurrentHost();
  static Host* current_;

  std::string pluginPath_;
  ResourceSet resources_;
  Pipl pipl_;
  StringLists strings_;
  PluginLibrary library_;
  HostCalls calls_;
  MemoryStore memory_;
  int pluginToken_ = 0;
  Document document_;
  DialogManager dialogs_{*this};
  UserInteraction user_;
  int messageDepth_ = 0;
  void* globals_ = nullptr;
  std::map<FilterHandle, MdHandle> parameters_;
  std::deque<RegisteredFilter> filters_;
  std::map<std::string, SuiteUse> suiteUse_;
  int beeps_ = 0;
  OutOfRange outOfRange_;
};

}  // namespace minihost
