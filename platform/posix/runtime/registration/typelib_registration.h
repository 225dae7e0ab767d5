// The runtime's registration of type libraries in the registry, under
// HKEY_CLASSES_ROOT as platform/automation/component_runtime.h lays it out:
// what RegisterTypeLib writes and UnRegisterTypeLib removes, and the path
// that LoadRegTypeLib loads. Paths and folders are 8-bit text (UTF-8).
#pragma once

#include <string>

#include "platform/automation/automation_types.h"
#include "platform/automation/type_kinds.h"
#include "platform/automation/type_library.h"
#include "platform/registry_services.h"

namespace kelvaron::runtime {

using platform::GUID;
using platform::HRESULT;
using platform::ITypeLib;
using platform::LCID;
using platform::RegistryServices;
using platform::SYSKIND;
using platform::WORD;

// Writes the library's keys with path, and helpDir as its help folder
// (nullptr: the folder of path), and the Interface keys of its
// dispinterfaces, dual and automation-compatible interfaces.
// TYPE_E_REGISTRYACCESS when the registry refuses a write; a failure of the
// library's own calls as they give it.
HRESULT RegisterTypeLibrary(RegistryServices& registry, ITypeLib* library, const std::string& path,
                            const std::string* helpDir);
// Removes the path of that version, locale and system, then the keys that
// are left without a use: the locale's key when it is empty; when the
// version has no locale left, the version's key and every Interface key that
// names this library and version; the library's key when it is empty.
// E_INVALIDARG when no such path is registered or syskind is none of the
// platform's; TYPE_E_REGISTRYACCESS when the registry fails.
HRESULT UnregisterTypeLibrary(RegistryServices& registry, const GUID& library, WORD major,
                              WORD minor, LCID lcid, SYSKIND syskind);
// The path that LoadRegTypeLib loads: of the library's versions with that
// major number, minor itself, else the greatest minor number above it; of
// that version's locales lcid, else its primary language (lcid & 0x3FF),
// else 0; of the locale's systems, this process's own, else win32.
// TYPE_E_LIBNOTREGISTERED when there is no such path.
HRESULT FindRegisteredTypeLibrary(RegistryServices& registry, const GUID& library, WORD major,
                                  WORD minor, LCID lcid, std::string* path);

}  // namespace kelvaron::runtime
