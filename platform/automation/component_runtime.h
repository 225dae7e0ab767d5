// The component runtime's functions, with the platform's names: registering
// type libraries and finding them again through the registry, and making the
// objects of registered classes (the ProgID's class, the class object of an
// in-process server, a new object) for clients. On Windows they are thin
// wrappers over ole32 and oleaut32; on Linux the runtime's shared library
// does the work, over the platform's registry and module services (those in
// force when a call is made, see platform/services.h).
//
// The registry layout, in HKEY_CLASSES_ROOT, with versions and locales in
// lower-case hexadecimal and GUIDs as upper-case "{...}" text:
//   TypeLib\{library id}\MAJOR.MINOR          = help string, else the name
//     ...\LCID\win32                          = the library's path
//     ...\FLAGS                               = the library flags
//     ...\HELPDIR                             = the help folder
//   Interface\{interface id}                  = the interface's name
//     ...\ProxyStubClsid, ProxyStubClsid32    = the marshaller's class
//     ...\TypeLib                             = {library id}, Version = MAJOR.MINOR
//   PROGID\CLSID                              = {class id}; or PROGID\CurVer
//   CLSID\{class id}\InprocServer32           = the server module's path
#pragma once

#include "platform/automation/category_register.h"
#include "platform/automation/class_factory.h"
#include "platform/automation/component_results.h"
#include "platform/automation/guid.h"
#include "platform/automation/runtime_services.h"
#include "platform/automation/type_kinds.h"
#include "platform/automation/type_library.h"
#include "platform/types.h"

namespace kelvaron::platform {

// Where a remote server runs; never used by in-process servers.
struct COSERVERINFO;

// Type libraries.

// Writes the library's keys and those of its dispinterfaces, dual and
// automation-compatible interfaces, with szFullPath as its path and
// szHelpDir as its help folder (nullptr: the folder of szFullPath).
// E_INVALIDARG for a null library or path, TYPE_E_REGISTRYACCESS when the
// registry cannot be written (what was written then stays).
HRESULT RegisterTypeLib(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir);
// Removes the path of that version, locale and system; when no locale of the
// version is left, the version's key and the Interface keys that name this
// library version, and the library's key when nothing is left in it.
// E_INVALIDARG when nothing is registered for those arguments.
HRESULT UnRegisterTypeLib(const GUID& libID, WORD wVerMajor, WORD wVerMinor, LCID lcid,
                          SYSKIND syskind);
// Loads the registered library: of the versions with that major number, the
// one asked for, else the one of the greatest minor number above it; of its
// locales, lcid, else its primary language, else 0. TYPE_E_LIBNOTREGISTERED
// when there is none such; else the result of LoadTypeLib on its path.
HRESULT LoadRegTypeLib(const GUID& rguid, WORD wVerMajor, WORD wVerMinor, LCID lcid,
                       ITypeLib** pptlib);

// Classes and their objects.

// The class that the ProgID names (its CLSID key, else that of the ProgID
// that its CurVer key names). CO_E_CLASSSTRING when there is none or it is
// no GUID; E_INVALIDARG for a null argument. On failure *lpclsid is zeroed.
HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* lpclsid);
// The class object of rclsid, asked for riid, from its in-process server:
// the module at CLSID\{rclsid}\InprocServer32, loaded once and kept until
// CoFreeUnusedLibraries. REGDB_E_CLASSNOTREG when no in-process server is
// registered (or dwClsContext asks for none), CO_E_DLLNOTFOUND when the
// module cannot be loaded (HRESULT_FROM_WIN32(ERROR_TOO_MANY_OPEN_FILES) or
// E_OUTOFMEMORY when that was for want of descriptors or memory),
// CO_E_ERRORINDLL when it lacks DllGetClassObject,
// else what DllGetClassObject gives. The categories manager's class is
// always served by the runtime itself.
HRESULT CoGetClassObject(const CLSID& rclsid, DWORD dwClsContext, COSERVERINFO* pServerInfo,
                         const IID& riid, void** ppv);
// A new object of rclsid through its class object's CreateInstance. E_POINTER
// for a null ppv; the other failures as CoGetClassObject and CreateInstance
// give them, with *ppv nullptr.
HRESULT CoCreateInstance(const CLSID& rclsid, IUnknown* pUnkOuter, DWORD dwClsContext,
                         const IID& riid, void** ppv);
// Unloads each server module that the calls above loaded whose
// DllCanUnloadNow gives S_OK.
void CoFreeUnusedLibraries();
// Whether the component categories manager is ours, which keeps a class's
// records as the keys "Implemented Categories\{category}" under its class
// key and takes that key with the last record, so that a caller may check
// the records there. The system's manager on Windows keeps them as it
// chooses (it leaves the key empty behind, and the class's key with it).
bool CategoryRecordsReadable();

// The calling thread joins the component runtime, as its first call (a
// single-threaded apartment); CoUninitialize leaves it again, after the last
// object was given back. On Linux the runtime has no apartments: joining
// always succeeds, and leaving frees the unused server modules.
HRESULT CoInitialize();
void CoUninitialize();

}  // namespace kelvaron::platform
