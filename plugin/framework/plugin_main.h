// The library's one entry point, the routing of the host's messages, and the
// handlers of the filter's and the dialog manager's messages.
#pragma once

#include "host/messages.h"

extern "C" HostError HOST_API PluginMain(const char* caller, const char* selector,
                                         void* message);

HostError RouteHostMessage(const char* caller, const char* selector, void* message);

HostError OnGetParameters(FilterMessage* message);
HostError OnGo(FilterMessage* message);
HostError OnDialogClose(DialogManagerMessage* message);
