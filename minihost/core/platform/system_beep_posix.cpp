#include "minihost/core/host.h"

// The plug-in's system beep on Linux: the process that hosts it provides the
// Windows function under its name, and minihost counts the beeps.
extern "C" __attribute__((visibility("default"))) int MessageBeep(unsigned int) {
  if (minihost::Host* host = minihost::Host::CurrentOrNull()) host->CountBeep();
  return 1;
}
