#include "minihost/core/host.h"
#include "minihost/core/suites/served_boundary.h"
#include "minihost/core/suites/served_suites.h"

namespace minihost {

namespace {

int32_t Modal(PluginRef plugin, int32_t dialogId, int32_t, DialogInitProc init, void* userData) {
  Host& host = Host::Current();
  if (HostError refused = host.calls().Enter(Op::DialogModal)) return refused;
  if (plugin != host.pluginRef()) return kDialogNotShown;
  return host.dialogs().RunModal(dialogId, init, userData);
}

// Only modal dialogs exist, and they are gone when the modal call returns.
HostError DestroyDialog(DialogRef) {
  return Host::Current().calls().Enter(Op::DialogDestroy);
}

void* UserDataOf(DialogRef dialog) noexcept {
  return dialog != nullptr ? OpenDialog::From(dialog)->userData : nullptr;
}

void* GetUserData(DialogRef dialog) {
  Host::Current().calls().Enter(Op::DialogGetUserData);
  return UserDataOf(dialog);
}

HostError GetBoundsRect(DialogRef dialog, PixelRect* bounds) {
  if (HostError refused = Host::Current().calls().Enter(Op::DialogGetBounds)) return refused;
  if (dialog == nullptr) return kBadParameterError;
  *bounds = OpenDialog::From(dialog)->bounds;
  return 0;
}

ItemRef ItemOf(DialogRef dialog, int32_t itemId) noexcept {
  if (dialog == nullptr) return nullptr;
  DialogItem* item = OpenDialog::From(dialog)->Item(itemId);
  return item != nullptr ? item->ref() : nullptr;
}

ItemRef GetItem(DialogRef dialog, int32_t itemId) {
  Host::Current().calls().Enter(Op::DialogGetItem);
  return ItemOf(dialog, itemId);
}

}  // namespace

// A modal call that failed ends as a dialog that could not be shown: not
// confirmed. The user data and an item are the dialog's own, whatever became
// of counting the call.
const ADMDialogSuite kADMDialogSuite = {
    .modal = Served<Modal, kDialogNotShown>,
    .destroy = Served<DestroyDialog>,
    .getUserData = Served<GetUserData, UserDataOf>,
    .getBoundsRect = Served<GetBoundsRect>,
    .getItem = Served<GetItem, ItemOf>,
};

}  // namespace minihost
