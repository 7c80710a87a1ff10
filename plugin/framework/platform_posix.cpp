#include "plugin/framework/platform.h"

// On Linux the host process provides the beep under the Windows name, so a
// host can count beeps; a host without it simply stays silent.
extern "C" __attribute__((weak)) int MessageBeep(unsigned int type);

void SystemBeep() {
  if (MessageBeep != nullptr) MessageBeep(0);
}
