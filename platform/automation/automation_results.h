// The result codes of type libraries and late-bound calls, under the
// platform's names and values. Windows makes them macros; this header sets
// those aside while it declares its own, so that it can stand beside the
// Windows headers.
#pragma once

#include "platform/types.h"

namespace kelvaron::platform {

#pragma push_macro("DISP_E_UNKNOWNINTERFACE")
#pragma push_macro("DISP_E_MEMBERNOTFOUND")
#pragma push_macro("DISP_E_PARAMNOTFOUND")
#pragma push_macro("DISP_E_TYPEMISMATCH")
#pragma push_macro("DISP_E_UNKNOWNNAME")
#pragma push_macro("DISP_E_NONAMEDARGS")
#pragma push_macro("DISP_E_BADVARTYPE")
#pragma push_macro("DISP_E_EXCEPTION")
#pragma push_macro("DISP_E_OVERFLOW")
#pragma push_macro("DISP_E_BADPARAMCOUNT")
#pragma push_macro("DISP_E_PARAMNOTOPTIONAL")
#pragma push_macro("TYPE_E_ELEMENTNOTFOUND")
#pragma push_macro("TYPE_E_INVDATAREAD")
#pragma push_macro("TYPE_E_UNSUPFORMAT")
#pragma push_macro("TYPE_E_LIBNOTREGISTERED")
#pragma push_macro("TYPE_E_CANTLOADLIBRARY")
#undef DISP_E_UNKNOWNINTERFACE
#undef DISP_E_MEMBERNOTFOUND
#undef DISP_E_PARAMNOTFOUND
#undef DISP_E_TYPEMISMATCH
#undef DISP_E_UNKNOWNNAME
#undef DISP_E_NONAMEDARGS
#undef DISP_E_BADVARTYPE
#undef DISP_E_EXCEPTION
#undef DISP_E_OVERFLOW
#undef DISP_E_BADPARAMCOUNT
#undef DISP_E_PARAMNOTOPTIONAL
#undef TYPE_E_ELEMENTNOTFOUND
#undef TYPE_E_INVDATAREAD
#undef TYPE_E_UNSUPFORMAT
#undef TYPE_E_LIBNOTREGISTERED
#undef TYPE_E_CANTLOADLIBRARY

constexpr HRESULT DISP_E_UNKNOWNINTERFACE = static_cast<HRESULT>(0x80020001u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004u);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
constexpr HRESULT DISP_E_NONAMEDARGS = static_cast<HRESULT>(0x80020007u);
constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008u);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);
// A value does not fit the type it is to be converted to.
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000Au);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = static_cast<HRESULT>(0x8002000Fu);
// No member, variable, implemented type or type of that index, id or GUID.
constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = static_cast<HRESULT>(0x8002802Bu);
// The library's data contradicts itself: an offset or count leads outside it.
constexpr HRESULT TYPE_E_INVDATAREAD = static_cast<HRESULT>(0x80028018u);
// The library uses a part of the format that is not read.
constexpr HRESULT TYPE_E_UNSUPFORMAT = static_cast<HRESULT>(0x80028019u);
constexpr HRESULT TYPE_E_LIBNOTREGISTERED = static_cast<HRESULT>(0x8002801Du);
// The data is no type library, or the file could not be read.
constexpr HRESULT TYPE_E_CANTLOADLIBRARY = static_cast<HRESULT>(0x80029C4Au);

#pragma pop_macro("TYPE_E_CANTLOADLIBRARY")
#pragma pop_macro("TYPE_E_LIBNOTREGISTERED")
#pragma pop_macro("TYPE_E_UNSUPFORMAT")
#pragma pop_macro("TYPE_E_INVDATAREAD")
#pragma pop_macro("TYPE_E_ELEMENTNOTFOUND")
#pragma pop_macro("DISP_E_PARAMNOTOPTIONAL")
#pragma pop_macro("DISP_E_BADPARAMCOUNT")
#pragma pop_macro("DISP_E_OVERFLOW")
#pragma pop_macro("DISP_E_EXCEPTION")
#pragma pop_macro("DISP_E_BADVARTYPE")
#pragma pop_macro("DISP_E_NONAMEDARGS")
#pragma pop_macro("DISP_E_UNKNOWNNAME")
#pragma pop_macro("DISP_E_TYPEMISMATCH")
#pragma pop_macro("DISP_E_PARAMNOTFOUND")
#pragma pop_macro("DISP_E_MEMBERNOTFOUND")
#pragma pop_macro("DISP_E_UNKNOWNINTERFACE")

}  // namespace kelvaron::platform
