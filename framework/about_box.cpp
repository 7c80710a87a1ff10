/*
 * Shows the About dialog modally with no user data. Its init procedure only hooks OK to the
 * default handling, and OnAbout ignores which item closed the dialog and returns 0.
 */
#include "framework/about_box.h"

#include "framework/handlers.h"
#include "framework/suite_table.h"
#include "resources/resource_ids.h"

HostError OnAbout(HostMessage* message) {
  ShowAboutBox(message);
  return 0;
}

int32_t ShowAboutBox(HostMessage* message) {
  return sADMDialog->modal(message->pluginRef, kAboutDialogId, 0, InitAboutBox, nullptr);
}

extern "C" HostError HOST_API InitAboutBox(DialogRef dialog) {
  sADMItem->setNotifyProc(sADMDialog->getItem(dialog, kOKItem), AboutOkNotify);
  return 0;
}

// The default handling ends the modal dialog when OK is pressed.
extern "C" HostError HOST_API AboutOkNotify(ItemRef item, NotifierRef notifier) {
  return sADMItem->defaultNotify(item, notifier);
}
