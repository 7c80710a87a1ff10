/*
 * Serves as the library's single entry for host messages and tells them apart by caller and
 * selector strings, compared through the host's basic suite. Property, access and shutdown
 * messages are answered without the shared suite table. Every other message runs between
 * AcquireSuites and ReleaseSuites, so the handlers below may call through the global suite
 * pointers. Startup and About are handled here, the rest go through RouteHostMessage, and a
 * nonzero result is shown to the user before the suites are given back.
 */
#include "plugin/framework/plugin_main.h"

#include "plugin/dialogs/about_box.h"
#include "plugin/dialogs/error_report.h"
#include "plugin/dialogs/parameters_dialog.h"
#include "plugin/filter/transform.h"
#include "plugin/framework/lifecycle.h"
#include "plugin/framework/plugin_globals.h"
#include "plugin/framework/suite_table.h"

#if defined(_WIN32)
#define PLUGIN_EXPORT __declspec(dllexport)
#else
#define PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" PLUGIN_EXPORT HostError HOST_API PluginMain(const char* caller, const char* selector,
                                                       void* message) {
  // Each message starts with the HostMessage header, so the basic suite can be read before the
  // caller is known.
  HostMessage* head = static_cast<HostMessage*>(message);
  const BasicSuite* basic = head->basic;
  auto is = [basic](const char* a, const char* b) { return basic->isEqual(a, b) != 0; };

  HostError result = 0;
  if (is(caller, kSPPropertiesCaller)) {
    PropertiesMessage* properties = static_cast<PropertiesMessage*>(message);
    if (is(selector, kSPPropertiesAcquireSelector)) {
      result = OnAcquireProperty(properties);
    } else if (is(selector, kSPPropertiesReleaseSelector)) {
      result = OnReleaseProperty(properties);
    }
    return result;
  }
  if (is(caller, kSPAccessCaller)) {
    if (is(selector, kSPAccessUnloadSelector)) {
      result = OnUnload(head);
    } else if (is(selector, kSPAccessReloadSelector)) {
      result = OnReload(head);
    }
    return result;
  }
  // Shutdown returns straight away, so its failure is never shown through ReportError.
  if (is(caller, kSPInterfaceCaller) && is(selector, kSPInterfaceShutdownSelector)) {
    return OnShutdown(head);
  }

  // Only the outermost message acquires; when that fails no handler runs, and ReleaseSuites below
  // finds the counter at zero and gives nothing back.
  result = AcquireSuites(basic);
  if (result == 0) {
    if (is(caller, kSPInterfaceCaller)) {
      if (is(selector, kSPInterfaceStartupSelector)) {
        result = OnStartup(head);
      } else if (is(selector, kSPInterfaceAboutSelector)) {
        result = OnAbout(head);
      }
    } else {
      result = RouteHostMessage(caller, selector, message);
    }
  }
  // The report runs before the release so its dialog can still use the suites, and the code itself
  // goes back to the host unchanged.
  if (result != 0) ReportError(head, result);
  ReleaseSuites(basic);
  return result;
}

// Selectors and callers not matched here are answered with 0.
HostError RouteHostMessage(const char* caller, const char* selector, void* message) {
  const BasicSuite* basic = static_cast<HostMessage*>(message)->basic;
  auto is = [basic](const char* a, const char* b) { return basic->isEqual(a, b) != 0; };
  if (is(caller, kAIFilterCaller)) {
    FilterMessage* filter = static_cast<FilterMessage*>(message);
    if (is(selector, kAIFilterGetParametersSelector)) return OnGetParameters(filter);
    if (is(selector, kAIFilterGoSelector)) return OnGo(filter);
    return 0;
  }
  if (is(caller, kADMCaller) && is(selector, kADMCloseSelector)) {
    return OnDialogClose(static_cast<DialogManagerMessage*>(message));
  }
  return 0;
}

HostError OnGetParameters(FilterMessage* message) {
  // Only the first registered filter has a dialog; a host that never started us has none.
  if (gPluginGlobals == nullptr || message->filter != gPluginGlobals->filterHandles[0]) return 0;
  return RunParametersDialog(message);
}

HostError OnGo(FilterMessage* message) { return TransformSelection(message); }

HostError OnDialogClose(DialogManagerMessage* message) {
  if (message->dialog != nullptr) sADMDialog->destroy(message->dialog);
  return 0;
}
