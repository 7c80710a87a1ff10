#include "minihost/core/platform/system_beep_win32.h"

#include <windows.h>

#include <cstring>

#include "minihost/core/host.h"
#include "minihost/core/suites/served_boundary.h"

namespace minihost {

namespace {

BOOL CountBeep(UINT) {
  if (Host* host = Host::CurrentOrNull()) host->CountBeep();
  return TRUE;
}

// The system's convention, not the suites': a boundary of its own around the
// count. A beep that could not be counted was still made, as far as the
// plug-in is concerned.
BOOL WINAPI CountingMessageBeep(UINT type) { return Served<CountBeep, TRUE>(type); }

// The import address table entry through which `module` calls dll!function,
// found by name in the import lookup table that the linker writes beside it.
void** FindImport(HMODULE module, const char* dll, const char* function) {
  const uint8_t* base = reinterpret_cast<const uint8_t*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (directory.VirtualAddress == 0) return nullptr;
  for (const auto* import =
           reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
       import->Name != 0; ++import) {
    if (lstrcmpiA(reinterpret_cast<const char*>(base + import->Name), dll) != 0) continue;
    if (import->OriginalFirstThunk == 0) continue;  // bound without names: nothing to match
    const auto* names =
        reinterpret_cast<const IMAGE_THUNK_DATA*>(base + import->OriginalFirstThunk);
    auto* slots =
        reinterpret_cast<IMAGE_THUNK_DATA*>(const_cast<uint8_t*>(base) + import->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* byName =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0) {
        return reinterpret_cast<void**>(&slots->u1.Function);
      }
    }
  }
  return nullptr;
}

void WriteSlot(void** slot, void* value) {
  DWORD protection = 0;
  if (!VirtualProtect(slot, sizeof(void*), PAGE_READWRITE, &protection)) return;
  *slot = value;
  VirtualProtect(slot, sizeof(void*), protection, &protection);
}

}  // namespace

void** RedirectSystemBeep(void* module, void** original) {
  void** slot = FindImport(static_cast<HMODULE>(module), "user32.dll", "MessageBeep");
  if (slot == nullptr) return nullptr;
  *original = *slot;
  WriteSlot(slot, reinterpret_cast<void*>(&CountingMessageBeep));
  return slot;
}

void RestoreSystemBeep(void** slot, void* original) {
  if (slot != nullptr) WriteSlot(slot, original);
}

}  // namespace minihost
