// The About box, dialog 16050: an OK button and two texts, nothing computed.
#pragma once

#include "host/adm_suites.h"
#include "host/messages.h"

// Answers "About": shows the box and returns 0 whatever it returns.
HostError OnAbout(HostMessage* message);
int32_t ShowAboutBox(HostMessage* message);
extern "C" HostError HOST_API InitAboutBox(DialogRef dialog);
