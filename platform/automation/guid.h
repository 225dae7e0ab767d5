// Globally unique identifiers, under the platform's names and with its
// 16-byte layout. Windows makes REFGUID, REFIID and REFCLSID macros; this
// header sets them aside while it declares its own and puts them back after,
// so that it can stand beside the Windows headers.
#pragma once

#include "platform/types.h"

namespace kelvaron::platform {

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
static_assert(sizeof(GUID) == 16);

using IID = GUID;
using CLSID = GUID;

#pragma push_macro("REFGUID")
#pragma push_macro("REFIID")
#pragma push_macro("REFCLSID")
#undef REFGUID
#undef REFIID
#undef REFCLSID
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
#pragma pop_macro("REFCLSID")
#pragma pop_macro("REFIID")
#pragma pop_macro("REFGUID")

constexpr bool IsEqualGUID(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i) {
    if (a.Data4[i] != b.Data4[i]) return false;
  }
  return true;
}

}  // namespace kelvaron::platform
