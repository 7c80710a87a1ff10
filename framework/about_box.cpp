#include "framework/handlers.h"

HostError OnAbout(HostMessage*) { return 0; }
