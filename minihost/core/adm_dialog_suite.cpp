#include "minihost/core/host.h"
#include "minihost/core/served_suites.h"

namespace minihost {

namespace {

// Only modal dialogs exist, and they are gone when the modal call returns.
extern "C" HostError HOST_API DestroyDialog(DialogRef) {
  return Host::Current().calls().Enter(Op::DialogDestroy);
}

}  // namespace

const ADMDialogSuite kADMDialogSuite = {.destroy = DestroyDialog};

}  // namespace minihost
