// The automation runtime's functions, with the platform's names and
// signatures: task memory, automation strings, variants and their
// conversions, and the text form of GUIDs. On Windows they are thin wrappers
// over ole32 and oleaut32; on Linux they live in the runtime's shared
// library, which the component and every client link, so that what one side
// allocates the other frees with the same allocator.
//
// Windows makes VARIANT_TRUE, VARIANT_FALSE and the VARIANT_ flags of
// VariantChangeType macros; this header sets them aside while it declares its
// own, so that it can stand beside the Windows headers.
#pragma once

#include "platform/automation/automation_results.h"
#include "platform/automation/automation_types.h"
#include "platform/automation/calling_convention.h"
#include "platform/automation/guid.h"
#include "platform/automation/variant.h"
#include "platform/types.h"

// The runtime exports these from its shared library whatever the default
// visibility of the build.
#if defined(_WIN32)
#define KELVARON_RUNTIME_API
#else
#define KELVARON_RUNTIME_API __attribute__((visibility("default")))
#endif

namespace kelvaron::platform {

#pragma push_macro("VARIANT_TRUE")
#pragma push_macro("VARIANT_FALSE")
#pragma push_macro("VARIANT_NOVALUEPROP")
#pragma push_macro("VARIANT_ALPHABOOL")
#pragma push_macro("VARIANT_NOUSEROVERRIDE")
#pragma push_macro("VARIANT_LOCALBOOL")
#pragma push_macro("CO_E_CLASSSTRING")
#undef VARIANT_TRUE
#undef VARIANT_FALSE
#undef VARIANT_NOVALUEPROP
#undef VARIANT_ALPHABOOL
#undef VARIANT_NOUSEROVERRIDE
#undef VARIANT_LOCALBOOL
#undef CO_E_CLASSSTRING

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// Flags of VariantChangeType.
// An object is not asked for its value property.
constexpr USHORT VARIANT_NOVALUEPROP = 0x1;
// Booleans become "True" and "False" rather than "-1" and "0".
constexpr USHORT VARIANT_ALPHABOOL = 0x2;
constexpr USHORT VARIANT_NOUSEROVERRIDE = 0x4;
// Booleans become the locale's words for true and false.
constexpr USHORT VARIANT_LOCALBOOL = 0x10;

// The text is no GUID in braces (nor, on Windows, a registered ProgID).
constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);

#pragma pop_macro("CO_E_CLASSSTRING")
#pragma pop_macro("VARIANT_LOCALBOOL")
#pragma pop_macro("VARIANT_NOUSEROVERRIDE")
#pragma pop_macro("VARIANT_ALPHABOOL")
#pragma pop_macro("VARIANT_NOVALUEPROP")
#pragma pop_macro("VARIANT_FALSE")
#pragma pop_macro("VARIANT_TRUE")

// Task memory: blocks that any module of the process may free.
// A block of size bytes (a valid block also for 0), or nullptr.
KELVARON_RUNTIME_API void* KELVARON_STDCALL CoTaskMemAlloc(SIZE_T size);
// Resizes block, keeping its bytes; nullptr block allocates, size 0 frees
// (and gives nullptr). nullptr when memory is short, block then unchanged.
KELVARON_RUNTIME_API void* KELVARON_STDCALL CoTaskMemRealloc(void* block, SIZE_T size);
// nullptr is ignored.
KELVARON_RUNTIME_API void KELVARON_STDCALL CoTaskMemFree(void* block);

// Automation strings: a 4-byte byte length before the units, a NUL after.
// A copy of text up to its NUL; nullptr for nullptr or when memory is short.
KELVARON_RUNTIME_API BSTR KELVARON_STDCALL SysAllocString(LPCOLESTR text);
// A string of length units copied from text (NULs included), or of length
// units not yet written (the Linux runtime clears them) when text is
// nullptr; nullptr when memory is short.
KELVARON_RUNTIME_API BSTR KELVARON_STDCALL SysAllocStringLen(LPCOLESTR text, UINT length);
// The length in units; 0 for nullptr.
KELVARON_RUNTIME_API UINT KELVARON_STDCALL SysStringLen(BSTR text);
// nullptr is ignored.
KELVARON_RUNTIME_API void KELVARON_STDCALL SysFreeString(BSTR text);

// Variants.
// Makes it VT_EMPTY without reading it.
KELVARON_RUNTIME_API void KELVARON_STDCALL VariantInit(VARIANTARG* variant);
// Frees what the variant owns (a string, a reference to an object; nothing
// behind VT_BYREF) and makes it VT_EMPTY. DISP_E_BADVARTYPE for a type that
// no variant holds, the variant then unchanged.
KELVARON_RUNTIME_API HRESULT KELVARON_STDCALL VariantClear(VARIANTARG* variant);
// Clears destination, then makes it a copy of source: its own string, one
// more reference to an object, the same pointer behind VT_BYREF.
KELVARON_RUNTIME_API HRESULT KELVARON_STDCALL VariantCopy(VARIANTARG* destination,
                                                          const VARIANTARG* source);
// Puts source, converted to type, into destination (which may be source);
// on failure destination is unchanged. DISP_E_OVERFLOW when the value does not
// fit, DISP_E_TYPEMISMATCH when it cannot become that type,
// DISP_E_BADVARTYPE for a type that no variant holds.
KELVARON_RUNTIME_API HRESULT KELVARON_STDCALL VariantChangeType(VARIANTARG* destination,
                                                                const VARIANTARG* source,
                                                                USHORT flags, VARTYPE type);
// The same in the given locale (the Linux runtime reads and writes every
// locale as locale 0).
KELVARON_RUNTIME_API HRESULT KELVARON_STDCALL VariantChangeTypeEx(VARIANTARG* destination,
                                                                  const VARIANTARG* source,
                                                                  LCID locale, USHORT flags,
                                                                  VARTYPE type);
// The number that text stands for, as an unsigned 32-bit integer.
KELVARON_RUNTIME_API HRESULT KELVARON_STDCALL VarUI4FromStr(LPCOLESTR text, LCID locale,
                                                            ULONG flags, ULONG* value);

// GUIDs as text: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
// CO_E_CLASSSTRING when text has not that form; nullptr text gives GUID_NULL.
KELVARON_RUNTIME_API HRESULT KELVARON_STDCALL CLSIDFromString(LPCOLESTR text, CLSID* clsid);
// Writes the upper-case form and its NUL; gives 39, or 0 when the buffer
// holds fewer than 39 units.
KELVARON_RUNTIME_API int KELVARON_STDCALL StringFromGUID2(const GUID& guid, LPOLESTR buffer,
                                                          int units);

}  // namespace kelvaron::platform
