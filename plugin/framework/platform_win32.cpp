#include <windows.h>

#include "plugin/framework/platform.h"

void SystemBeep() { MessageBeep(0); }

// Load and unload notifications: nothing to set up or tear down.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
