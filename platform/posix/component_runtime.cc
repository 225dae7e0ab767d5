// The component runtime's functions on Linux: each hands its text, as the
// registry's 8-bit text, and the registry and module services in force to
// the runtime, which does the work. No exception leaves them.
#include "platform/automation/component_runtime.h"

#include <string>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "platform/posix/runtime/common/guarded_call.h"
#include "platform/posix/runtime/runtime_entry_points.h"
#include "platform/services.h"
#include "platform/type_library_services.h"

namespace kelvaron::platform {
namespace {

// text in the ANSI code page; false when it cannot be converted. Throws
// std::bad_alloc.
bool AnsiOf(LPCOLESTR text, std::string* ansi) {
  // A length of -1 makes the count take in the NUL, so "abc" measures 4 bytes in a single-byte
  // code page and even empty text measures 1. A count of 0 therefore means failure only.
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return false;
  ansi->assign(static_cast<std::size_t>(bytes), '\0');
  if (WideCharToMultiByte(CP_ACP, 0, text, -1, ansi->data(), bytes, nullptr, nullptr) != bytes) {
    return false;
  }
  // Drops the converted NUL, since std::string keeps its own; left in, it would count as part of a
  // path or ProgID.
  ansi->pop_back();
  return true;
}

// The NUL-terminated UTF-16 form of ANSI text. Throws std::bad_alloc.
bool WideOf(const std::string& ansi, std::vector<OLECHAR>* wide) {
  // The NUL is counted here too, but it stays in wide, because the caller passes data() on as
  // NUL-terminated text.
  const int units = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, nullptr, 0);
  if (units <= 0) return false;
  wide->assign(static_cast<std::size_t>(units), 0);
  return MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, wide->data(), units) == units;
}

}  // namespace

HRESULT RegisterTypeLib(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir) {
  if (ptlib == nullptr || szFullPath == nullptr) return E_INVALIDARG;
  return runtime::CatchingOutOfMemory([&] {
    std::string path, helpDir;
    if (!AnsiOf(szFullPath, &path)) return E_INVALIDARG;
    if (szHelpDir != nullptr && !AnsiOf(szHelpDir, &helpDir)) return E_INVALIDARG;
    return runtime::KelvaronRuntimeRegisterTypeLibrary(
        Registry(), ptlib, path.c_str(), szHelpDir != nullptr ? helpDir.c_str() : nullptr);
  });
}

HRESULT UnRegisterTypeLib(const GUID& libID, WORD wVerMajor, WORD wVerMinor, LCID lcid,
                          SYSKIND syskind) {
  return runtime::KelvaronRuntimeUnregisterTypeLibrary(Registry(), libID, wVerMajor, wVerMinor,
                                                       lcid, syskind);
}

HRESULT LoadRegTypeLib(const GUID& rguid, WORD wVerMajor, WORD wVerMinor, LCID lcid,
                       ITypeLib** pptlib) {
  if (pptlib == nullptr) return E_INVALIDARG;
  *pptlib = nullptr;
  return runtime::CatchingOutOfMemory([&] {
    std::string path;
    HRESULT hr = runtime::KelvaronRuntimeFindRegisteredTypeLibrary(Registry(), rguid, wVerMajor,
                                                                   wVerMinor, lcid, &path);
    if (FAILED(hr)) return hr;
    std::vector<OLECHAR> file;
    if (!WideOf(path, &file)) return TYPE_E_CANTLOADLIBRARY;
    return LoadTypeLib(file.data(), pptlib);
  });
}

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* lpclsid) {
  if (lpclsid == nullptr) return E_INVALIDARG;
  *lpclsid = CLSID{};
  if (lpszProgID == nullptr) return E_INVALIDARG;
  return runtime::CatchingOutOfMemory([&] {
    std::string progId;
    if (!AnsiOf(lpszProgID, &progId)) return CO_E_CLASSSTRING;
    return runtime::KelvaronRuntimeClassIdFromProgId(Registry(), progId.c_str(), lpclsid);
  });
}

HRESULT CoGetClassObject(const CLSID& rclsid, DWORD dwClsContext, COSERVERINFO*, const IID& riid,
                         void** ppv) {
  return runtime::KelvaronRuntimeGetClassObject(Registry(), Modules(), rclsid, dwClsContext, riid,
                                                ppv);
}

HRESULT CoCreateInstance(const CLSID& rclsid, IUnknown* pUnkOuter, DWORD dwClsContext,
                         const IID& riid, void** ppv) {
  return runtime::KelvaronRuntimeCreateObject(Registry(), Modules(), rclsid, pUnkOuter,
                                              dwClsContext, riid, ppv);
}

// Our manager keeps the records where the declaration says.
bool CategoryRecordsReadable() { return true; }

void CoFreeUnusedLibraries() { runtime::KelvaronRuntimeFreeUnusedServers(); }

// Keeps no state and no count, so a repeated call gives S_OK as well.
HRESULT CoInitialize() { return S_OK; }

void CoUninitialize() { runtime::KelvaronRuntimeFreeUnusedServers(); }

}  // namespace kelvaron::platform
