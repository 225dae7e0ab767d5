// The runtime's own entry points: besides the platform's names that
// platform/automation/runtime_services.h declares, these are the only
// functions that libkelvaron_runtime.so exports (exports.map beside this
// header lists both), so that every room's inner functions stay private to
// the shared object and its state exists once in a process. They have C
// names, so that the exported set reads plainly. None lets an exception out:
// running out of memory is E_OUTOFMEMORY. Text is 8-bit (UTF-8).
#pragma once

#include <string>

#include "platform/automation/automation_types.h"
#include "platform/automation/runtime_services.h"
#include "platform/automation/type_kinds.h"
#include "platform/automation/type_library.h"
#include "platform/automation/unknown.h"
#include "platform/module_services.h"
#include "platform/registry_services.h"

namespace kelvaron::runtime {

extern "C" {

// What the platform layer's component runtime and type-library services
// call; each does what the runtime function of the same name does.

// runtime::RegisterTypeLibrary; helpDir may be nullptr.
KELVARON_RUNTIME_API platform::HRESULT KelvaronRuntimeRegisterTypeLibrary(
    platform::RegistryServices& registry, platform::ITypeLib* library, const char* path,
    const char* helpDir);
// runtime::UnregisterTypeLibrary.
KELVARON_RUNTIME_API platform::HRESULT KelvaronRuntimeUnregisterTypeLibrary(
    platform::RegistryServices& registry, const platform::GUID& library, platform::WORD major,
    platform::WORD minor, platform::LCID lcid, platform::SYSKIND syskind);
// runtime::FindRegisteredTypeLibrary.
KELVARON_RUNTIME_API platform::HRESULT KelvaronRuntimeFindRegisteredTypeLibrary(
    platform::RegistryServices& registry, const platform::GUID& library, platform::WORD major,
    platform::WORD minor, platform::LCID lcid, std::string* path);
// runtime::ClassIdFromProgId.
KELVARON_RUNTIME_API platform::HRESULT KelvaronRuntimeClassIdFromProgId(
    platform::RegistryServices& registry, const char* progId, platform::CLSID* classId);
// runtime::GetClassObject.
KELVARON_RUNTIME_API platform::HRESULT KelvaronRuntimeGetClassObject(
    platform::RegistryServices& registry, platform::ModuleServices& modules,
    const platform::CLSID& classId, platform::DWORD context, const platform::IID& riid, void** ppv);
// runtime::CreateObject.
KELVARON_RUNTIME_API platform::HRESULT KelvaronRuntimeCreateObject(
    platform::RegistryServices& registry, platform::ModuleServices& modules,
    const platform::CLSID& classId, platform::IUnknown* outer, platform::DWORD context,
    const platform::IID& riid, void** ppv);
// runtime::FreeUnusedServers.
KELVARON_RUNTIME_API void KelvaronRuntimeFreeUnusedServers();
// runtime::LoadTypeLibFromFile.
KELVARON_RUNTIME_API platform::HRESULT KelvaronRuntimeLoadTypeLibFromFile(const char* path,
                                                                          platform::ITypeLib** out);

// What the tests reach inside the runtime through, since its state lives in
// the shared object alone: a library read from bytes (the reader's cases of
// broken files), and a system without the categories manager, played for
// the registration steps above.

// runtime::LoadTypeLibFromMemory.
KELVARON_RUNTIME_API platform::HRESULT KelvaronRuntimeLoadTypeLibFromMemory(
    const platform::BYTE* data, platform::SIZE_T size, platform::ITypeLib** out);
// Whether the runtime serves the categories manager's class (it does until
// told otherwise).
KELVARON_RUNTIME_API void KelvaronRuntimeSetCategoriesManagerAvailable(bool available);

}  // extern "C"

}  // namespace kelvaron::runtime
