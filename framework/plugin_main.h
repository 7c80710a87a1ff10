// The library's one entry point and the routing of the host's messages.
#pragma once

#include "host/messages.h"

extern "C" HostError HOST_API PluginMain(const char* caller, const char* selector,
                                         void* message);

HostError RouteHostMessage(const char* caller, const char* selector, void* message);
