// Adds the plug-in's filters to the host's filter menu from string list 16000.
#pragma once

#include "host/messages.h"

HostError AddFilters(HostMessage* message);
