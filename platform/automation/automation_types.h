// The scalar types of OLE Automation, under the platform's names and with its
// layout: identifiers of locales, members and type references, the automation
// boolean, date and currency, and the 16-byte decimal. Windows makes
// MEMBERID_NIL, DISPID_UNKNOWN, the other DISPID_ values and the DISPATCH_
// flags macros; this header sets them aside while it declares its own.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace kelvaron::platform {

using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using INT = int;
using FLOAT = float;
using DOUBLE = double;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using PVOID = void*;
using SCODE = LONG;

using LCID = DWORD;
using DISPID = LONG;
using MEMBERID = DISPID;
using HREFTYPE = DWORD;

// -1 is true, 0 false.
using VARIANT_BOOL = SHORT;
// Days since 30 December 1899, the fraction being the time of day.
using DATE = DOUBLE;

// Currency: a count of ten-thousandths.
union CY {
  struct {
    ULONG Lo;
    LONG Hi;
  };
  LONGLONG int64;
};
static_assert(sizeof(CY) == 8);

struct DECIMAL {
  USHORT wReserved;
  BYTE scale;
  BYTE sign;
  ULONG Hi32;
  ULONGLONG Lo64;
};
static_assert(sizeof(DECIMAL) == 16);

#pragma push_macro("MEMBERID_NIL")
#pragma push_macro("DISPID_UNKNOWN")
#pragma push_macro("DISPID_VALUE")
#pragma push_macro("DISPID_PROPERTYPUT")
#pragma push_macro("DISPID_NEWENUM")
#pragma push_macro("DISPID_EVALUATE")
#pragma push_macro("DISPID_CONSTRUCTOR")
#pragma push_macro("DISPID_DESTRUCTOR")
#pragma push_macro("DISPATCH_METHOD")
#pragma push_macro("DISPATCH_PROPERTYGET")
#pragma push_macro("DISPATCH_PROPERTYPUT")
#pragma push_macro("DISPATCH_PROPERTYPUTREF")
#undef MEMBERID_NIL
#undef DISPID_UNKNOWN
#undef DISPID_VALUE
#undef DISPID_PROPERTYPUT
#undef DISPID_NEWENUM
#undef DISPID_EVALUATE
#undef DISPID_CONSTRUCTOR
#undef DISPID_DESTRUCTOR
#undef DISPATCH_METHOD
#undef DISPATCH_PROPERTYGET
#undef DISPATCH_PROPERTYPUT
#undef DISPATCH_PROPERTYPUTREF

// Member ids with a fixed meaning.
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_VALUE = 0;
constexpr DISPID DISPID_PROPERTYPUT = -3;
constexpr DISPID DISPID_NEWENUM = -4;
constexpr DISPID DISPID_EVALUATE = -5;
constexpr DISPID DISPID_CONSTRUCTOR = -6;
constexpr DISPID DISPID_DESTRUCTOR = -7;
// The type itself rather than one of its members.
constexpr MEMBERID MEMBERID_NIL = DISPID_UNKNOWN;

// What IDispatch::Invoke is asked to do.
constexpr WORD kDispatchMethod = 0x1;
constexpr WORD kDispatchPropertyget = 0x2;
constexpr WORD kDispatchPropertyput = 0x4;
constexpr WORD kDispatchPropertyputref = 0x8;

#pragma pop_macro("DISPATCH_PROPERTYPUTREF")
#pragma pop_macro("DISPATCH_PROPERTYPUT")
#pragma pop_macro("DISPATCH_PROPERTYGET")
#pragma pop_macro("DISPATCH_METHOD")
#pragma pop_macro("DISPID_DESTRUCTOR")
#pragma pop_macro("DISPID_CONSTRUCTOR")
#pragma pop_macro("DISPID_EVALUATE")
#pragma pop_macro("DISPID_NEWENUM")
#pragma pop_macro("DISPID_PROPERTYPUT")
#pragma pop_macro("DISPID_VALUE")
#pragma pop_macro("DISPID_UNKNOWN")
#pragma pop_macro("MEMBERID_NIL")

}  // namespace kelvaron::platform
