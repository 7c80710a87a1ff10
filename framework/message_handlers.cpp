#include "dialog/parameters_dialog.h"
#include "filter/transform.h"
#include "framework/handlers.h"
#include "framework/plugin_globals.h"
#include "framework/suite_table.h"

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
