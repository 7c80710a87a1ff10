// The message records that the host hands to PluginMain, and the caller and
// selector strings that name them.
#pragma once

#include "host/host_types.h"

struct BasicSuite;

// The head of every message record.
struct HostMessage {
  void* hostData;  // the host's own; never read
  PluginRef pluginRef;
  void* globals;  // the plug-in's globals while the library is unloaded
  const BasicSuite* basic;
};

// Caller "AI Filter".
struct FilterMessage {
  HostMessage d;
  FilterHandle filter;
  MdHandle parameters;
};

// Caller "SP Properties".
struct PropertiesMessage {
  HostMessage d;
  int32_t vendorId;
  int32_t propertyKey;
  int32_t propertyId;
  void* property;
  int32_t refCon;  // set to 0 when a block is handed over
};

// Caller "Adobe Dialog Manager".
struct DialogManagerMessage {
  HostMessage d;
  DialogRef dialog;
};

extern "C" typedef HostError(HOST_API* PluginMainProc)(const char* caller, const char* selector,
                                                       void* message);

constexpr const char* kPluginMainName = "PluginMain";

constexpr const char* kSPPropertiesCaller = "SP Properties";
constexpr const char* kSPPropertiesAcquireSelector = "Acquire";
constexpr const char* kSPPropertiesReleaseSelector = "Release";
constexpr const char* kSPAccessCaller = "SP Access";
constexpr const char* kSPAccessUnloadSelector = "Unload";
constexpr const char* kSPAccessReloadSelector = "Reload";
constexpr const char* kSPInterfaceCaller = "SP Interface";
constexpr const char* kSPInterfaceStartupSelector = "Startup";
constexpr const char* kSPInterfaceShutdownSelector = "Shutdown";
constexpr const char* kSPInterfaceAboutSelector = "About";
constexpr const char* kAIFilterCaller = "AI Filter";
constexpr const char* kAIFilterGetParametersSelector = "AI Get Parameters";
constexpr const char* kAIFilterGoSelector = "AI Go";
constexpr const char* kADMCaller = "Adobe Dialog Manager";
constexpr const char* kADMCloseSelector = "Close";

constexpr int32_t kAdobeVendor = FourCharCode("ADBE");
constexpr int32_t kExportPropertyKey = FourCharCode("expt");

#if HOST_32BIT_LAYOUT
static_assert(offsetof(HostMessage, pluginRef) == 4, "HostMessage layout");
static_assert(offsetof(HostMessage, globals) == 8, "HostMessage layout");
static_assert(offsetof(HostMessage, basic) == 12, "HostMessage layout");
static_assert(offsetof(FilterMessage, filter) == 16, "FilterMessage layout");
static_assert(offsetof(FilterMessage, parameters) == 20, "FilterMessage layout");
static_assert(offsetof(PropertiesMessage, vendorId) == 16, "PropertiesMessage layout");
static_assert(offsetof(PropertiesMessage, propertyKey) == 20, "PropertiesMessage layout");
static_assert(offsetof(PropertiesMessage, propertyId) == 24, "PropertiesMessage layout");
static_assert(offsetof(PropertiesMessage, property) == 28, "PropertiesMessage layout");
static_assert(offsetof(PropertiesMessage, refCon) == 32, "PropertiesMessage layout");
static_assert(offsetof(DialogManagerMessage, dialog) == 16, "DialogManagerMessage layout");
#endif
