/*
 * Shows the About box modally through the dialog suite; the init callback only hooks its OK item
 * to the shared OK-button notifier.
 */
#include "plugin/dialogs/about_box.h"

#include "plugin/dialogs/ok_button.h"
#include "plugin/framework/suite_table.h"
#include "plugin/resources/resource_ids.h"

HostError OnAbout(HostMessage* message) {
  ShowAboutBox(message);
  return 0;
}

int32_t ShowAboutBox(HostMessage* message) {
  return sADMDialog->modal(message->pluginRef, kAboutDialogId, 0, InitAboutBox, nullptr);
}

extern "C" HostError HOST_API InitAboutBox(DialogRef dialog) {
  sADMItem->setNotifyProc(sADMDialog->getItem(dialog, kOKItem), OkButtonNotify);
  return 0;
}
