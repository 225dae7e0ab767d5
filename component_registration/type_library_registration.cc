#include "component_registration/type_library_registration.h"

#include "component_registration/earlier_library_version.h"
#include "component_registration/module_paths.h"
#include "component_registration/other_view.h"
#include "platform/ansi_text.h"
#include "platform/automation/component_runtime.h"
#include "platform/constants.h"
#include "platform/question_box.h"
#include "platform/registry_services.h"
#include "platform/scoped_handles.h"
#include "platform/scoped_key.h"
#include "platform/services.h"
#include "platform/type_library_services.h"
#include "registration/registry_tree.h"
#include "server/server_module.h"

namespace kelvaron::component_registration {

using namespace platform;
using registration::DeleteKeyTree;
using registration::HasChildKeys;

namespace {

using UnRegisterTypeLibFunction = HRESULT(KELVARON_STDCALL*)(const GUID& libID, WORD wVerMajor,
                                                             WORD wVerMinor, LCID lcid,
                                                             SYSKIND syskind);

// The system library that offers UnRegisterTypeLib: oleaut32 on Windows; on
// Linux the automation runtime, under the same name.
constexpr char kAutomationLibrary[] = "oleaut32.dll";
constexpr char kTypeLibraryExtension[] = ".tlb";

// Loads the library in the file at path with load; on success *file is an
// automation string of that path. *loadFailed tells a failure of the load
// itself from one of the path's conversion or its string (E_OUTOFMEMORY,
// with nothing loaded, when the string cannot be made).
HRESULT LoadFrom(TypeLibraryLoader load, const char* path, BSTR* file, ITypeLib** library,
                 bool* loadFailed) {
  *loadFailed = false;
  OLECHAR wide[kPathCapacity];
  if (!WidePath(path, wide)) return HRESULT_FROM_WIN32(ERROR_NO_UNICODE_TRANSLATION);
  ITypeLib* loaded = nullptr;
  const HRESULT hr = load(wide, &loaded);
  if (FAILED(hr)) {
    *loadFailed = true;
    return hr;
  }
  *file = Strings().SysAllocString(wide);
  if (*file == nullptr) {
    loaded->Release();
    return E_OUTOFMEMORY;
  }
  *library = loaded;
  return hr;
}

// Writes ".tlb" over path's extension: from its last ".", found a whole
// character at a time over the whole path, folders included; or at its end.
// False when the new path would not fit.
bool ReplaceExtension(char (&path)[kPathCapacity]) {
  char* dot = nullptr;
  char* end = path;
  for (; *end != '\0'; end = CharNextA(end)) {
    if (*end == '.') dot = end;
  }
  char* from = dot != nullptr ? dot : end;
  const auto room = static_cast<int>(kPathCapacity - static_cast<DWORD>(from - path));
  if (room < static_cast<int>(sizeof kTypeLibraryExtension)) return false;
  (void)lstrcpynA(from, kTypeLibraryExtension, room);
  return true;
}

// The library and its path, given back on every path.
class LoadedLibrary {
 public:
  LoadedLibrary() { result_ = LoadTypeLibraryFile(&path_, &library_); }
  ~LoadedLibrary() {
    if (library_ != nullptr) library_->Release();
    Strings().SysFreeString(path_);
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  HRESULT Result() const { return result_; }
  ITypeLib* Library() const { return library_; }
  BSTR Path() const { return path_; }

 private:
  BSTR path_ = nullptr;
  ITypeLib* library_ = nullptr;
  HRESULT result_ = E_FAIL;
};

}  // namespace

HRESULT LoadTypeLibraryFile(BSTR* path, ITypeLib** library) {
  return LoadTypeLibraryFile(&LoadTypeLib, path, library);
}

HRESULT LoadTypeLibraryFile(TypeLibraryLoader load, BSTR* path, ITypeLib** library) {
  *path = nullptr;
  *library = nullptr;
  char file[kPathCapacity];
  const HRESULT found = ModuleFullPath(server::Module().TypeLibInstance, file);
  if (FAILED(found)) return found;
  // Whatever made the module's own load fail, the ".tlb" file is tried.
  bool loadFailed = false;
  const HRESULT fromModule = LoadFrom(load, file, path, library, &loadFailed);
  if (!loadFailed || !ReplaceExtension(file)) return fromModule;
  return LoadFrom(load, file, path, library, &loadFailed);
}

void HelpDirectoryOf(const OLECHAR* path, OLECHAR* directory) {
  const OLECHAR* afterLast = path;
  for (const OLECHAR* at = path; *at != 0; ++at) {
    if (*at == u'\\' || *at == u'/' || *at == u':') afterLast = at + 1;
  }
  while (path != afterLast) *directory++ = *path++;
  *directory = 0;
}

HRESULT RegisterTypeLibrary() {
  LoadedLibrary loaded;
  if (FAILED(loaded.Result())) return loaded.Result();
  OLECHAR directory[kPathCapacity];
  HelpDirectoryOf(loaded.Path(), directory);
  const HRESULT hr = RegisterTypeLib(loaded.Library(), loaded.Path(), directory);
  TLIBATTR* attributes = nullptr;
  if (SUCCEEDED(hr) && SUCCEEDED(loaded.Library()->GetLibAttr(&attributes)) &&
      attributes != nullptr) {
    RemoveEarlierVersionEntry(attributes->syskind);
    loaded.Library()->ReleaseTLibAttr(attributes);
  }
  return hr;
}

void UnregisterTypeLibrary() {
  LoadedLibrary loaded;
  if (FAILED(loaded.Result())) return;
  TLIBATTR* attributes = nullptr;
  if (FAILED(loaded.Library()->GetLibAttr(&attributes)) || attributes == nullptr) return;
  HMODULE automation = Modules().LoadLibraryA(kAutomationLibrary);
  if (automation != nullptr) {
    const auto unregister = ProcAs<UnRegisterTypeLibFunction>(
        Modules().GetProcAddress(automation, "UnRegisterTypeLib"));
    if (unregister != nullptr) {
      (void)unregister(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum,
                       attributes->lcid, attributes->syskind);
    }
    (void)Modules().FreeLibrary(automation);
  }
  loaded.Library()->ReleaseTLibAttr(attributes);
}

void UnregisterTypeLibraryEntry() {
  LoadedLibrary loaded;
  if (FAILED(loaded.Result())) return;
  TLIBATTR* attributes = nullptr;
  if (FAILED(loaded.Library()->GetLibAttr(&attributes)) || attributes == nullptr) return;
  const char* platformName = attributes->syskind == SYS_WIN64   ? "win64"
                             : attributes->syskind == SYS_WIN32 ? "win32"
                                                                : nullptr;
  char guid[kGuidTextCapacity];
  if (platformName != nullptr && GuidText(attributes->guid, guid)) {
    // The locale's key as the platform names it: the lcid in hexadecimal.
    char localeKey[96];
    (void)wsprintfA(localeKey, "TypeLib\\%s\\%x.%x\\%lx", guid,
                    static_cast<unsigned>(attributes->wMajorVerNum),
                    static_cast<unsigned>(attributes->wMinorVerNum),
                    static_cast<unsigned long>(attributes->lcid));
    ScopedKey locale(Registry());
    if (Registry().RegOpenKeyExA(HKEY_CLASSES_ROOT, localeKey, 0, KEY_READ | KEY_WRITE,
                                 locale.Receive()) == ERROR_SUCCESS) {
      (void)DeleteKeyTree(locale.Get(), platformName);
      const bool empty = !HasChildKeys(locale.Get());
      // Closed before its own key is removed.
      locale.Reset();
      // Refused by the registry where another entry is still below it.
      if (empty) (void)Registry().RegDeleteKeyA(HKEY_CLASSES_ROOT, localeKey);
    }
  }
  loaded.Library()->ReleaseTLibAttr(attributes);
}

}  // namespace kelvaron::component_registration
