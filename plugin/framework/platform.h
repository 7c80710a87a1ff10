// The little that the plug-in takes from the operating system.
#pragma once

// The system's error beep.
void SystemBeep();
