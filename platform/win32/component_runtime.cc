// The system's own component runtime, ole32 and oleaut32. Our GUIDs,
// interfaces and text have the system's layouts, so they pass as they are.
#include "platform/automation/component_runtime.h"

#include <windows.h>

// After windows.h, which they need.
#include <objbase.h>
#include <oleauto.h>

namespace kelvaron::platform {
namespace {

// The text casts below convert nothing, so a difference in unit size has to stop the build here.
static_assert(sizeof(OLECHAR) == sizeof(wchar_t));

// Views the same bytes as the system's type without a copy, so the result is valid only as long as
// guid is.
const ::GUID& System(const GUID& guid) { return reinterpret_cast<const ::GUID&>(guid); }

// The system declares these parameters writable, and does not write them.
wchar_t* SystemText(LPCOLESTR text) {
  // Two casts are needed: reinterpret_cast changes the unit type but cannot drop const, and
  // const_cast does the reverse.
  return const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(text));
}

}  // namespace

HRESULT RegisterTypeLib(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir) {
  return ::RegisterTypeLib(reinterpret_cast<::ITypeLib*>(ptlib), SystemText(szFullPath),
                           SystemText(szHelpDir));
}

HRESULT UnRegisterTypeLib(const GUID& libID, WORD wVerMajor, WORD wVerMinor, LCID lcid,
                          SYSKIND syskind) {
  // The cast keeps the number, so our SYSKIND values must equal the system's.
  return ::UnRegisterTypeLib(System(libID), wVerMajor, wVerMinor, lcid,
                             static_cast<::SYSKIND>(syskind));
}

// On success the caller owns one reference in *pptlib. The system's pointer is stored there
// unchanged, so calls through our ITypeLib rely on the same order of virtual functions.
HRESULT LoadRegTypeLib(const GUID& rguid, WORD wVerMajor, WORD wVerMinor, LCID lcid,
                       ITypeLib** pptlib) {
  return ::LoadRegTypeLib(System(rguid), wVerMajor, wVerMinor, lcid,
                          reinterpret_cast<::ITypeLib**>(pptlib));
}

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* lpclsid) {
  // lpclsid is written to, so it is cast here; System() gives only a const reference.
  return ::CLSIDFromProgID(reinterpret_cast<const wchar_t*>(lpszProgID),
                           reinterpret_cast<::CLSID*>(lpclsid));
}

HRESULT CoGetClassObject(const CLSID& rclsid, DWORD dwClsContext, COSERVERINFO* pServerInfo,
                         const IID& riid, void** ppv) {
  return ::CoGetClassObject(System(rclsid), dwClsContext,
                            reinterpret_cast<::COSERVERINFO*>(pServerInfo), System(riid), ppv);
}

// With a non-null pUnkOuter the new object is aggregated, and riid must then be IUnknown's.
HRESULT CoCreateInstance(const CLSID& rclsid, IUnknown* pUnkOuter, DWORD dwClsContext,
                         const IID& riid, void** ppv) {
  return ::CoCreateInstance(System(rclsid), reinterpret_cast<::IUnknown*>(pUnkOuter), dwClsContext,
                            System(riid), ppv);
}

// The system's manager keeps its records as it chooses.
bool CategoryRecordsReadable() { return false; }

void CoFreeUnusedLibraries() { ::CoFreeUnusedLibraries(); }

// Makes the calling thread a single-threaded apartment. S_FALSE, for a thread already set up so,
// is a success too and needs its own CoUninitialize; a failure such as RPC_E_CHANGED_MODE needs
// none.
HRESULT CoInitialize() { return ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

void CoUninitialize() { ::CoUninitialize(); }

}  // namespace kelvaron::platform
