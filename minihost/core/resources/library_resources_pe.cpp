/*
 * Collects a DLL's resources through the Windows loader. The library is mapped as a data file, and
 * three nested enumerations visit each type, each name of that type and each language of that
 * name. The innermost callback copies the bytes into the ResourceSet carried in the Enumeration.
 * The module is freed once enumeration ends, so the copied bytes are what remain.
 */
#include <windows.h>

#include "minihost/core/error.h"
#include "minihost/core/resources/library_resources.h"

namespace minihost {

namespace {

ResourceKey KeyOf(LPCSTR key) {
  // Integer keys arrive as pointer values that IS_INTRESOURCE recognizes, not as strings.
  if (IS_INTRESOURCE(key)) return ResourceKey::Number(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(key)));
  return ResourceKey::Named(key);
}

struct Enumeration {
  HMODULE module;
  ResourceSet* set;
  LPCSTR type;
  LPCSTR name;
};

BOOL CALLBACK OnLanguage(HMODULE module, LPCSTR type, LPCSTR name, WORD language, LONG_PTR param) {
  Enumeration* e = reinterpret_cast<Enumeration*>(param);
  HRSRC found = FindResourceExA(module, type, name, language);
  // Returning TRUE keeps enumerating; a resource that cannot be found is left out.
  if (found == nullptr) return TRUE;
  HGLOBAL loaded = LoadResource(module, found);
  const uint8_t* bytes = static_cast<const uint8_t*>(LockResource(loaded));
  DWORD size = SizeofResource(module, found);
  Resource resource;
  resource.type = KeyOf(type);
  resource.id = KeyOf(name);
  resource.language = language;
  // A resource whose bytes cannot be locked is still added, with empty data.
  if (bytes != nullptr) resource.data.assign(bytes, bytes + size);
  e->set->Add(std::move(resource));
  return TRUE;
}

BOOL CALLBACK OnName(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param) {
  EnumResourceLanguagesA(module, type, name, OnLanguage, param);
  return TRUE;
}

BOOL CALLBACK OnType(HMODULE module, LPSTR type, LONG_PTR param) {
  EnumResourceNamesA(module, type, OnName, param);
  return TRUE;
}

}  // namespace

ResourceSet ReadLibraryResources(const std::string& path) {
  HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) throw Error(path + ": cannot open the plug-in library");
  ResourceSet set;
  Enumeration e{module, &set, nullptr, nullptr};
  EnumResourceTypesA(module, OnType, reinterpret_cast<LONG_PTR>(&e));
  FreeLibrary(module);
  return set;
}

}  // namespace minihost
