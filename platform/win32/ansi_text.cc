// ANSI text services of Windows, each one the system's own function.
#include "platform/ansi_text.h"

#include <windows.h>

namespace kelvaron::platform {
namespace {

// Wide() changes only the pointer's type, and lengths are passed on as counts of units, so both
// units must have one size.
static_assert(sizeof(OLECHAR) == sizeof(::WCHAR));

::LPCWSTR Wide(LPCOLESTR text) { return reinterpret_cast<::LPCWSTR>(text); }
::LPWSTR Wide(LPOLESTR text) { return reinterpret_cast<::LPWSTR>(text); }

}  // namespace

// The leading :: reaches the system's function; without it the name would find this wrapper, which
// would call itself.
LPSTR CharNextA(LPCSTR text) { return ::CharNextA(text); }

BOOL IsDBCSLeadByte(BYTE testChar) { return ::IsDBCSLeadByte(testChar); }

int lstrcmpiA(LPCSTR first, LPCSTR second) { return ::lstrcmpiA(first, second); }

int lstrcmpA(LPCSTR first, LPCSTR second) { return ::lstrcmpA(first, second); }

// maxLength counts the NUL: with 4, "abcdef" arrives as "abc" and a NUL.
LPSTR lstrcpynA(LPSTR destination, LPCSTR source, int maxLength) {
  return ::lstrcpynA(destination, source, maxLength);
}

int lstrlenA(LPCSTR text) { return ::lstrlenA(text); }

int lstrlenW(LPCOLESTR text) { return ::lstrlenW(Wide(text)); }

UINT GetACP() { return ::GetACP(); }

// With sourceLength -1 the source ends at its NUL, which is converted and counted too: "abc" gives
// 4. With destinationLength 0 nothing is written and the units needed are returned.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceLength,
                        LPOLESTR destination, int destinationLength) {
  return ::MultiByteToWideChar(codePage, flags, source, sourceLength, Wide(destination),
                               destinationLength);
}

// sourceLength counts UTF-16 units, destinationLength bytes. For CP_UTF8 both defaultChar and
// usedDefaultChar must be null, or the call fails.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCOLESTR source, int sourceLength,
                        LPSTR destination, int destinationLength, LPCSTR defaultChar,
                        BOOL* usedDefaultChar) {
  return ::WideCharToMultiByte(codePage, flags, Wide(source), sourceLength, destination,
                               destinationLength, defaultChar, usedDefaultChar);
}

}  // namespace kelvaron::platform
