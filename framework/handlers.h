// Handlers of the routed messages that run inside the suite table's acquisition.
#pragma once

#include "host/messages.h"

HostError OnGetParameters(FilterMessage* message);
HostError OnGo(FilterMessage* message);
HostError OnDialogClose(DialogManagerMessage* message);
HostError OnAbout(HostMessage* message);
