// The Interface keys that a type library's registration writes: one for each
// dispinterface, dual interface and automation-compatible interface, naming
// the interface, the marshaller that serves it and the library. And their
// removal, by the library and version that they name.
#pragma once

#include "platform/automation/type_library.h"
#include "platform/registry_services.h"

namespace kelvaron::runtime {

using platform::GUID;
using platform::HRESULT;
using platform::ITypeLib;
using platform::LONG;
using platform::RegistryServices;
using platform::WORD;

// TYPE_E_REGISTRYACCESS when a write fails; the library's failures as it
// gives them. Throws std::bad_alloc.
HRESULT RegisterLibraryInterfaces(RegistryServices& registry, ITypeLib* library,
                                  const GUID& libraryId, WORD major, WORD minor);
// Deletes every HKEY_CLASSES_ROOT\Interface\{...} whose TypeLib key names
// libraryId with Version MAJOR.MINOR. Throws std::bad_alloc.
LONG RemoveLibraryInterfaces(RegistryServices& registry, const GUID& libraryId, WORD major,
                             WORD minor);

}  // namespace kelvaron::runtime
