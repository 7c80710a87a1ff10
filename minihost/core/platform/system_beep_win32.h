// Windows: the plug-in beeps through user32's MessageBeep, which a headless
// host would never hear. minihost points the loaded library's import of it at
// a function that counts the beep, as the Linux build's exported MessageBeep does.
#pragma once

namespace minihost {

// Redirects the import of `module` (a loaded library) and returns its slot,
// with the function it called in `original`; null when the library does not
// import MessageBeep from user32.
void** RedirectSystemBeep(void* module, void** original);
// Puts the original function back, before the library is freed.
void RestoreSystemBeep(void** slot, void* original);

}  // namespace minihost
