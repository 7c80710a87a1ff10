#include "minihost/core/host.h"
#include "minihost/core/suites/served_suites.h"

namespace minihost {

namespace {

int32_t HOST_API Modal(PluginRef plugin, int32_t dialogId, int32_t, DialogInitProc init, void* userData) {
  Host& host = Host::Current();
  if (HostError refused = host.calls().Enter(Op::DialogModal)) return refused;
  if (plugin != host.pluginRef()) return -1;
  return host.dialogs().RunModal(dialogId, init, userData);
}

// Only modal dialogs exist, and they are gone when the modal call returns.
HostError HOST_API DestroyDialog(DialogRef) {
  return Host::Current().calls().Enter(Op::DialogDestroy);
}

void* HOST_API GetUserData(DialogRef dialog) {
  Host::Current().calls().Enter(Op::DialogGetUserData);
  return dialog != nullptr ? OpenDialog::From(dialog)->userData : nullptr;
}

HostError HOST_API GetBoundsRect(DialogRef dialog, PixelRect* bounds) {
  if (HostError refused = Host::Current().calls().Enter(Op::DialogGetBounds)) return refused;
  if (dialog == nullptr) return kBadParameterError;
  *bounds = OpenDialog::From(dialog)->bounds;
  return 0;
}

ItemRef HOST_API GetItem(DialogRef dialog, int32_t itemId) {
  Host::Current().calls().Enter(Op::DialogGetItem);
  if (dialog == nullptr) return nullptr;
  DialogItem* item = OpenDialog::From(dialog)->Item(itemId);
  return item != nullptr ? item->ref() : nullptr;
}

}  // namespace

const ADMDialogSuite kADMDialogSuite = {
    .modal = Modal,
    .destroy = DestroyDialog,
    .getUserData = GetUserData,
    .getBoundsRect = GetBoundsRect,
    .getItem = GetItem,
};

}  // namespace minihost
