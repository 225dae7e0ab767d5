// The automation runtime of Windows: ole32's and oleaut32's own functions.
// Our declarations have the system's layouts, so pointers pass as they are.
#include "platform/automation/runtime_services.h"

#include <windows.h>
// After windows.h, whose types they need.
#include <objbase.h>
#include <oleauto.h>

namespace kelvaron::platform {
namespace {

static_assert(sizeof(OLECHAR) == sizeof(::OLECHAR));
// The system reads and writes whole VARIANTs through our pointers; if ours were smaller, it would
// write past the end.
static_assert(sizeof(VARIANT) == sizeof(::VARIANT));
static_assert(sizeof(GUID) == sizeof(::GUID));

::VARIANTARG* System(VARIANTARG* variant) { return reinterpret_cast<::VARIANTARG*>(variant); }

// The system's declarations take some texts and sources without const.
::VARIANTARG* System(const VARIANTARG* variant) {
  // Overload resolution picks this one for sources and the one above for destinations, so const is
  // dropped only where the system just reads.
  return reinterpret_cast<::VARIANTARG*>(const_cast<VARIANTARG*>(variant));
}

::OLECHAR* System(LPCOLESTR text) {
  return reinterpret_cast<::OLECHAR*>(const_cast<OLECHAR*>(text));
}

}  // namespace

void* KELVARON_STDCALL CoTaskMemAlloc(SIZE_T size) { return ::CoTaskMemAlloc(size); }

// The block may move, so the old pointer is dead after a success. nullptr does not always mean
// failure: size 0 with a non-null block frees the block and gives nullptr as well.
void* KELVARON_STDCALL CoTaskMemRealloc(void* block, SIZE_T size) {
  return ::CoTaskMemRealloc(block, size);
}

void KELVARON_STDCALL CoTaskMemFree(void* block) { ::CoTaskMemFree(block); }

BSTR KELVARON_STDCALL SysAllocString(LPCOLESTR text) {
  return reinterpret_cast<BSTR>(::SysAllocString(System(text)));
}

// Copies exactly length units, NULs inside included, and adds a NUL after them: length 3 takes
// room for 4 units. With a null text the units are left unset for the caller to fill.
BSTR KELVARON_STDCALL SysAllocStringLen(LPCOLESTR text, UINT length) {
  return reinterpret_cast<BSTR>(::SysAllocStringLen(System(text), length));
}

UINT KELVARON_STDCALL SysStringLen(BSTR text) {
  return ::SysStringLen(reinterpret_cast<::BSTR>(text));
}

void KELVARON_STDCALL SysFreeString(BSTR text) { ::SysFreeString(reinterpret_cast<::BSTR>(text)); }

// Marks the variant empty without looking at what it held, so it suits fresh memory; on a variant
// in use it would leak the string or reference inside.
void KELVARON_STDCALL VariantInit(VARIANTARG* variant) { ::VariantInit(System(variant)); }

// Frees what the type tag says is held, so the variant must have been initialised; a stray tag
// would make it free a stray pointer.
HRESULT KELVARON_STDCALL VariantClear(VARIANTARG* variant) {
  return static_cast<HRESULT>(::VariantClear(System(variant)));
}

// The destination is cleared before the copy and must therefore be initialised. Strings are
// duplicated, and interface pointers gain a reference.
HRESULT KELVARON_STDCALL VariantCopy(VARIANTARG* destination, const VARIANTARG* source) {
  return static_cast<HRESULT>(::VariantCopy(System(destination), System(source)));
}

// destination and source may be the same variant, which is then converted in place. Text is read
// and written by the user's default locale; VariantChangeTypeEx takes the locale from the caller.
HRESULT KELVARON_STDCALL VariantChangeType(VARIANTARG* destination, const VARIANTARG* source,
                                           USHORT flags, VARTYPE type) {
  return static_cast<HRESULT>(
      ::VariantChangeType(System(destination), System(source), flags, type));
}

HRESULT KELVARON_STDCALL VariantChangeTypeEx(VARIANTARG* destination, const VARIANTARG* source,
                                             LCID locale, USHORT flags, VARTYPE type) {
  return static_cast<HRESULT>(
      ::VariantChangeTypeEx(System(destination), System(source), locale, flags, type));
}

HRESULT KELVARON_STDCALL VarUI4FromStr(LPCOLESTR text, LCID locale, ULONG flags, ULONG* value) {
  // Both types have 32 bits but are distinct to the compiler, so the pointer needs a cast, and the
  // cast needs equal sizes.
  static_assert(sizeof(ULONG) == sizeof(::ULONG));
  return static_cast<HRESULT>(
      ::VarUI4FromStr(System(text), locale, flags, reinterpret_cast<::ULONG*>(value)));
}

HRESULT KELVARON_STDCALL CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
  return static_cast<HRESULT>(::CLSIDFromString(System(text), reinterpret_cast<::CLSID*>(clsid)));
}

// units counts the NUL. The braced text has 38 characters, so a buffer of 39 is enough and the
// result is 39; a shorter buffer gives 0.
int KELVARON_STDCALL StringFromGUID2(const GUID& guid, LPOLESTR buffer, int units) {
  return ::StringFromGUID2(reinterpret_cast<const ::GUID&>(guid),
                           reinterpret_cast<::OLECHAR*>(buffer), units);
}

}  // namespace kelvaron::platform
