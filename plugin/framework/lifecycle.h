// Start, stop, unload, reload and the host's property requests.
#pragma once

#include "host/messages.h"

HostError OnStartup(HostMessage* message);
HostError OnShutdown(HostMessage* message);
HostError OnUnload(HostMessage* message);
HostError OnReload(HostMessage* message);
HostError OnAcquireProperty(PropertiesMessage* message);
HostError OnReleaseProperty(PropertiesMessage* message);
