// CoGetClassObject and CoCreateInstance for in-process servers, and
// CoFreeUnusedLibraries.
#include "platform/posix/runtime/objects/object_creation.h"

#include "base/interface_ref.h"
#include "platform/automation/category_register.h"
#include "platform/automation/class_factory.h"
#include "platform/automation/component_results.h"
#include "platform/constants.h"
#include "platform/posix/runtime/objects/loaded_servers.h"
#include "platform/posix/runtime/registration/category_manager.h"
#include "platform/posix/runtime/registration/component_guid_text.h"
#include "platform/posix/runtime/registration/registry_strings.h"

namespace kelvaron::runtime {

using namespace platform;

namespace {

// The module path of the class's in-process server.
HRESULT ServerPathOf(RegistryServices& registry, const CLSID& classId, std::string* path) {
  const LONG result =
      ReadRegistryString(registry, HKEY_CLASSES_ROOT,
                         "CLSID\\" + GuidKeyName(classId) + "\\InprocServer32", nullptr, path,
                         /*expand=*/true);
  // A missing entry means that the class is not registered, while other read errors are reported
  // below as registry trouble, so that a caller can tell the two apart.
  if (result == ERROR_FILE_NOT_FOUND) return REGDB_E_CLASSNOTREG;
  // A value that holds no path names no module.
  if (result == ERROR_UNSUPPORTED_TYPE) return CO_E_DLLNOTFOUND;
  if (result != ERROR_SUCCESS) return REGDB_E_READREGDB;
  // An empty path stops here and never reaches LoadLibraryA.
  return path->empty() ? CO_E_DLLNOTFOUND : S_OK;
}

}  // namespace

HRESULT GetClassObject(RegistryServices& registry, ModuleServices& modules, const CLSID& classId,
                       DWORD context, const IID& riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  // Servers in processes of their own, here or on other machines, are not
  // served.
  if ((context & CLSCTX_INPROC_SERVER) == 0) return REGDB_E_CLASSNOTREG;
  // The runtime serves this class itself, before any registry lookup or module load. When its own
  // manager is not available, the class goes through the registry like any other.
  if (IsEqualGUID(classId, CLSID_StdComponentCategoriesMgr) && CategoriesManagerAvailable()) {
    return GetCategoriesManagerClassObject(registry, riid, ppv);
  }
  std::string path;
  HRESULT hr = ServerPathOf(registry, classId, &path);
  if (FAILED(hr)) return hr;
  // Must live until the server's DllGetClassObject has returned: its use count keeps a
  // FreeUnusedServers on another thread from unloading the module during the call.
  LoadedServers::InUse server;
  if (FAILED(hr = LoadedServers::Instance().Use(modules, path, &server))) return hr;
  hr = server.GetClassObject()(classId, riid, ppv);
  // A server may leave something in *ppv even though it failed, so the caller is given null.
  if (FAILED(hr)) *ppv = nullptr;
  return hr;
}

HRESULT CreateObject(RegistryServices& registry, ModuleServices& modules, const CLSID& classId,
                     IUnknown* outer, DWORD context, const IID& riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  void* object = nullptr;
  HRESULT hr = GetClassObject(registry, modules, classId, context, IID_IClassFactory, &object);
  if (FAILED(hr)) return hr;
  const base::InterfaceRef<IClassFactory> factory(static_cast<IClassFactory*>(object));
  hr = factory->CreateInstance(outer, riid, ppv);
  if (FAILED(hr)) *ppv = nullptr;
  return hr;
}

// Sweeps the same table that GetClassObject fills; a module with a call under way is passed over.
void FreeUnusedServers() { LoadedServers::Instance().FreeUnused(); }

}  // namespace kelvaron::runtime
