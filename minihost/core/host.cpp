/*
 * Drives one loaded plug-in library. The constructor reads and checks its resources, loads it and
 * then records itself in current_, which the served suites reach through Current(). Every message
 * goes through Send, which fills the message head, keeps the globals word the plug-in returns for
 * the next message, and tracks nesting so that user interaction ends only when the outermost
 * message returns. Unload and Reload must alternate: Send throws while the library is unloaded.
 * Filter messages carry a parameters handle kept per filter across messages.
 */
#include "minihost/core/host.h"

#include "minihost/core/error.h"
#include "minihost/core/resources/library_resources.h"
#include "minihost/core/suites/served_suites.h"

namespace minihost {

Host* Host::current_ = nullptr;

Host::Host(const std::string& pluginPath) : pluginPath_(pluginPath) {
  // Checked first, so a second host fails before it reads or loads anything.
  if (current_ != nullptr) throw Error("minihost runs one plug-in host at a time");
  resources_ = ReadLibraryResources(pluginPath);
  pipl_ = ReadCheckedPipl(resources_, pluginPath);
  strings_ = StringLists(resources_);
  library_.Load(pluginPath, pipl_.EntryPointName());
  // Set only after every step that can throw: a constructor that throws runs no destructor, so an
  // earlier assignment would leave current_ pointing at a dead host.
  current_ = this;
}

Host::~Host() {
  library_.Unload();
  current_ = nullptr;
}

void Host::NoCurrentHost() { throw Error("no plug-in host is running"); }

HostError Host::Send(const char* caller, const char* selector, HostMessage* message) {
  if (!library_.loaded()) throw Error("the plug-in library is not loaded");
  // The head is written on every send, so the plug-in always sees the globals word from the last
  // message, not one from the caller.
  message->hostData = this;
  message->pluginRef = pluginRef();
  message->globals = globals_;
  message->basic = &kBasicSuite;
  ++messageDepth_;
  HostError result = library_.entry()(caller, selector, message);
  // Nested messages sent while the plug-in is inside another end nothing; only the return of the
  // outermost message (depth back to 0) ends user interaction.
  if (--messageDepth_ == 0) user_.EndMessage();
  globals_ = message->globals;
  return result;
}

HostError Host::Startup() {
  HostMessage message{};
  return Send(kSPInterfaceCaller, kSPInterfaceStartupSelector, &message);
}

HostError Host::Shutdown() {
  HostMessage message{};
  return Send(kSPInterfaceCaller, kSPInterfaceShutdownSelector, &message);
}

HostError Host::About() {
  HostMessage message{};
  return Send(kSPInterfaceCaller, kSPInterfaceAboutSelector, &message);
}

HostError Host::Unload() {
  HostMessage message{};
  HostError result = Send(kSPAccessCaller, kSPAccessUnloadSelector, &message);
  // Unloaded whatever the plug-in answered, so a refused Unload still leaves no library; globals_
  // is kept for Reload.
  library_.Unload();
  return result;
}

HostError Host::Reload() {
  // Throws before any message is sent when the library cannot be loaded again.
  library_.Load(pluginPath_, pipl_.EntryPointName());
  HostMessage message{};
  return Send(kSPAccessCaller, kSPAccessReloadSelector, &message);
}

HostError Host::AcquireProperty(int32_t vendor, int32_t key, PropertiesMessage* message) {
  *message = PropertiesMessage{};
  message->vendorId = vendor;
  message->propertyKey = key;
  // The word that the plug-in clears when it hands over a block starts as
  // whatever the host's memory held.
  message->refCon = static_cast<int32_t>(0xCDCDCDCD);
  return Send(kSPPropertiesCaller, kSPPropertiesAcquireSelector, &message->d);
}

HostError Host::ReleaseProperty(void* property) {
  PropertiesMessage message{};
  message.property = property;
  return Send(kSPPropertiesCaller, kSPPropertiesReleaseSelector, &message.d);
}

HostError Host::SendFilterMessage(const char* selector, FilterHandle filter) {
  FilterMessage message{};
  message.filter = filter;
  // operator[] creates an empty entry for a filter seen for the first time, so its first message
  // carries a null handle.
  message.parameters = parameters_[filter];
  HostError result = Send(kAIFilterCaller, selector, &message.d);
  // Whatever handle the plug-in leaves in the message is kept, even on an error, and goes out with
  // the next message for this filter.
  parameters_[filter] = message.parameters;
  return result;
}

HostError Host::GetParameters(FilterHandle filter) {
  return SendFilterMessage(kAIFilterGetParametersSelector, filter);
}

HostError Host::Go(FilterHandle filter) { return SendFilterMessage(kAIFilterGoSelector, filter); }

FilterHandle Host::AddFilter(RegisteredFilter filter) {
  filters_.push_back(std::move(filter));
  // A deque keeps earlier elements in place as it grows, so handles given out before stay valid;
  // the handle is the element's address.
  return reinterpret_cast<FilterHandle>(&filters_.back());
}

FilterHandle Host::filterHandle(size_t index) {
  // An index past the end gives null instead of throwing.
  if (index >= filters_.size()) return nullptr;
  return reinterpret_cast<FilterHandle>(&filters_[index]);
}

uint64_t Host::totalAcquisitions() const {
  uint64_t total = 0;
  for (const auto& [name, use] : suiteUse_) total += use.acquired;
  return total;
}

uint64_t Host::totalReleases() const {
  uint64_t total = 0;
  for (const auto& [name, use] : suiteUse_) total += use.released;
  return total;
}

}  // namespace minihost
