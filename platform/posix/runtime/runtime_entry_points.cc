// The runtime's entry points: each hands its call to the room that does the
// work, so that what the rooms throw stays inside the shared object.
#include "platform/posix/runtime/runtime_entry_points.h"

#include "platform/constants.h"
#include "platform/posix/runtime/common/guarded_call.h"
#include "platform/posix/runtime/objects/object_creation.h"
#include "platform/posix/runtime/registration/category_manager.h"
#include "platform/posix/runtime/registration/typelib_registration.h"
#include "platform/posix/runtime/type_objects/type_library_loader.h"

namespace kelvaron::runtime {

using platform::BYTE;
using platform::CLSID;
using platform::DWORD;
using platform::GUID;
using platform::HRESULT;
using platform::IID;
using platform::ITypeLib;
using platform::IUnknown;
using platform::LCID;
using platform::ModuleServices;
using platform::RegistryServices;
using platform::SYSKIND;
using platform::WORD;

extern "C" {

HRESULT KelvaronRuntimeRegisterTypeLibrary(RegistryServices& registry, ITypeLib* library,
                                           const char* path, const char* helpDir) {
  if (path == nullptr) return platform::E_INVALIDARG;
  return CatchingOutOfMemory([&] {
    const std::string folder = helpDir != nullptr ? helpDir : "";
    return RegisterTypeLibrary(registry, library, path, helpDir != nullptr ? &folder : nullptr);
  });
}

HRESULT KelvaronRuntimeUnregisterTypeLibrary(RegistryServices& registry, const GUID& library,
                                             WORD major, WORD minor, LCID lcid, SYSKIND syskind) {
  return CatchingOutOfMemory(
      [&] { return UnregisterTypeLibrary(registry, library, major, minor, lcid, syskind); });
}

HRESULT KelvaronRuntimeFindRegisteredTypeLibrary(RegistryServices& registry, const GUID& library,
                                                 WORD major, WORD minor, LCID lcid,
                                                 std::string* path) {
  if (path == nullptr) return platform::E_INVALIDARG;
  return CatchingOutOfMemory(
      [&] { return FindRegisteredTypeLibrary(registry, library, major, minor, lcid, path); });
}

HRESULT KelvaronRuntimeClassIdFromProgId(RegistryServices& registry, const char* progId,
                                         CLSID* classId) {
  if (classId == nullptr) return platform::E_INVALIDARG;
  if (progId == nullptr) {
    *classId = CLSID{};
    return platform::E_INVALIDARG;
  }
  return CatchingOutOfMemory([&] { return ClassIdFromProgId(registry, progId, classId); });
}

HRESULT KelvaronRuntimeGetClassObject(RegistryServices& registry, ModuleServices& modules,
                                      const CLSID& classId, DWORD context, const IID& riid,
                                      void** ppv) {
  return CatchingOutOfMemory(
      [&] { return GetClassObject(registry, modules, classId, context, riid, ppv); });
}

HRESULT KelvaronRuntimeCreateObject(RegistryServices& registry, ModuleServices& modules,
                                    const CLSID& classId, IUnknown* outer, DWORD context,
                                    const IID& riid, void** ppv) {
  return CatchingOutOfMemory(
      [&] { return CreateObject(registry, modules, classId, outer, context, riid, ppv); });
}

void KelvaronRuntimeFreeUnusedServers() {
  static_cast<void>(CatchingOutOfMemory([] {
    FreeUnusedServers();
    return platform::S_OK;
  }));
}

HRESULT KelvaronRuntimeLoadTypeLibFromFile(const char* path, ITypeLib** out) {
  return CatchingOutOfMemory([&] { return LoadTypeLibFromFile(path, out); });
}

HRESULT KelvaronRuntimeLoadTypeLibFromMemory(const BYTE* data, platform::SIZE_T size,
                                             ITypeLib** out) {
  return CatchingOutOfMemory([&] { return LoadTypeLibFromMemory(data, size, out); });
}

void KelvaronRuntimeSetCategoriesManagerAvailable(bool available) {
  SetCategoriesManagerAvailableForTesting(available);
}

}  // extern "C"

}  // namespace kelvaron::runtime
