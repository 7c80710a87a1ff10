// The modal dialog 16100 in which the user sets the three angles and the
// perspective, with a wire-frame preview.
#pragma once

#include "host/adm_suites.h"
#include "host/messages.h"

// 0 after OK, 'STOP' after any other ending, or the code of a failed step.
HostError RunParametersDialog(FilterMessage* message);
extern "C" HostError HOST_API InitParametersDialog(DialogRef dialog);
extern "C" HostError HOST_API ParametersOkNotify(ItemRef item, NotifierRef notifier);
extern "C" HostError HOST_API PreviewNotify(ItemRef item, NotifierRef notifier);
