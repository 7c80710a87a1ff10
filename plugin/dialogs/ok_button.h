// The OK button of the dialogs that only show something (the About box and
// the error report): the dialog manager's default handling ends the modal
// dialog when it is pressed.
#pragma once

#include "host/adm_suites.h"

extern "C" HostError HOST_API OkButtonNotify(ItemRef item, NotifierRef notifier);
