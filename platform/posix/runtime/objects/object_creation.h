// The runtime's making of objects for clients, from the classes registered
// in HKEY_CLASSES_ROOT: the class that a ProgID names, the class object of
// an in-process server, a new object, and the unloading of servers that are
// no longer in use. ProgIDs are 8-bit text (UTF-8).
#pragma once

#include <string>

#include "platform/automation/unknown.h"
#include "platform/module_services.h"
#include "platform/registry_services.h"

namespace kelvaron::runtime {

using platform::CLSID;
using platform::DWORD;
using platform::HRESULT;
using platform::IID;
using platform::IUnknown;
using platform::ModuleServices;
using platform::RegistryServices;

// PROGID\CLSID, else, a few steps at most, the class of the ProgID that
// PROGID\CurVer names. CO_E_CLASSSTRING when there is none, or it is no
// GUID, or progId is empty or holds a backslash; REGDB_E_READREGDB when the
// registry fails. *classId is zeroed on failure. Throws std::bad_alloc.
HRESULT ClassIdFromProgId(RegistryServices& registry, const std::string& progId, CLSID* classId);

// The class object of classId, asked for riid. The categories manager's
// class is served by the runtime, unless a test made it unavailable; any
// other comes from the module at CLSID\{classId}\InprocServer32, loaded
// through modules (which must outlive it) and kept until
// FreeUnusedServers. REGDB_E_CLASSNOTREG when context holds no
// CLSCTX_INPROC_SERVER or no in-process server is registered,
// CO_E_DLLNOTFOUND when the module cannot be loaded (the want of descriptors
// or memory told as such), CO_E_ERRORINDLL when it
// lacks DllGetClassObject, else DllGetClassObject's own result.
// Throws std::bad_alloc.
HRESULT GetClassObject(RegistryServices& registry, ModuleServices& modules, const CLSID& classId,
                       DWORD context, const IID& riid, void** ppv);
// A new object through the class object's IClassFactory::CreateInstance,
// with *ppv nullptr on every failure. Throws std::bad_alloc.
HRESULT CreateObject(RegistryServices& registry, ModuleServices& modules, const CLSID& classId,
                     IUnknown* outer, DWORD context, const IID& riid, void** ppv);
// Frees each loaded server module whose DllCanUnloadNow gives S_OK.
void FreeUnusedServers();

}  // namespace kelvaron::runtime
