#include "minihost/core/host.h"
#include "minihost/core/suites/served_boundary.h"

namespace {

int CountBeep(unsigned int) {
  if (minihost::Host* host = minihost::Host::CurrentOrNull()) host->CountBeep();
  return 1;
}

}  // namespace

// The plug-in's system beep on Linux: the process that hosts it provides the
// Windows function under its name, and minihost counts the beeps. A beep that
// could not be counted was still made, as far as the plug-in is concerned.
extern "C" __attribute__((visibility("default"))) int MessageBeep(unsigned int type) {
  return minihost::Served<CountBeep, 1>(type);
}
