// The About box, dialog 16050: an OK button and two texts, nothing computed.
#pragma once

#include "host/adm_suites.h"
#include "host/messages.h"

int32_t ShowAboutBox(HostMessage* message);
extern "C" HostError HOST_API InitAboutBox(DialogRef dialog);
extern "C" HostError HOST_API AboutOkNotify(ItemRef item, NotifierRef notifier);
