// The result codes of the registration of type libraries and classes and of
// the making of objects, under the platform's names and values, and the
// contexts in which a class's server may run. Windows makes the codes macros;
// this header sets those aside while it declares its own, so that it can
// stand beside the Windows headers. CO_E_CLASSSTRING is declared with the
// text form of GUIDs, in runtime_services.h.
#pragma once

#include "platform/types.h"

namespace kelvaron::platform {

#pragma push_macro("REGDB_E_READREGDB")
#pragma push_macro("REGDB_E_CLASSNOTREG")
#pragma push_macro("CLASS_E_NOAGGREGATION")
#pragma push_macro("CLASS_E_CLASSNOTAVAILABLE")
#pragma push_macro("CO_E_DLLNOTFOUND")
#pragma push_macro("CO_E_ERRORINDLL")
#pragma push_macro("TYPE_E_REGISTRYACCESS")
#pragma push_macro("CLSCTX_ALL")
#undef REGDB_E_READREGDB
#undef REGDB_E_CLASSNOTREG
#undef CLASS_E_NOAGGREGATION
#undef CLASS_E_CLASSNOTAVAILABLE
#undef CO_E_DLLNOTFOUND
#undef CO_E_ERRORINDLL
#undef TYPE_E_REGISTRYACCESS
#undef CLSCTX_ALL

// The registry could not be read.
constexpr HRESULT REGDB_E_READREGDB = static_cast<HRESULT>(0x80040150u);
// The class has no server registered of the kinds asked for.
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
// The class cannot be aggregated, or was asked for another interface than
// IUnknown with a controlling object.
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
// The server does not make objects of that class.
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
// The server's module is missing or cannot be loaded.
constexpr HRESULT CO_E_DLLNOTFOUND = static_cast<HRESULT>(0x800401F8u);
// The server's module lacks DllGetClassObject.
constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9u);
// The registry could not be written.
constexpr HRESULT TYPE_E_REGISTRYACCESS = static_cast<HRESULT>(0x8002801Cu);

// Where a class's server may run: in the caller's process, as a handler
// there, in a process of its own on this machine, or on another machine.
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
constexpr DWORD CLSCTX_ALL =
    CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

#pragma pop_macro("CLSCTX_ALL")
#pragma pop_macro("TYPE_E_REGISTRYACCESS")
#pragma pop_macro("CO_E_ERRORINDLL")
#pragma pop_macro("CO_E_DLLNOTFOUND")
#pragma pop_macro("CLASS_E_CLASSNOTAVAILABLE")
#pragma pop_macro("CLASS_E_NOAGGREGATION")
#pragma pop_macro("REGDB_E_CLASSNOTREG")
#pragma pop_macro("REGDB_E_READREGDB")

}  // namespace kelvaron::platform
