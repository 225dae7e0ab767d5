// ANSI text services: 8-bit text in the system's ANSI code page, walked
// character by character, and its conversion to and from UTF-16.
// On Linux the ANSI code page is UTF-8.
#pragma once

#include "platform/types.h"

namespace kelvaron::platform {

// The next character of text; at the terminating NUL, text itself.
LPSTR CharNextA(LPCSTR text);
BOOL IsDBCSLeadByte(BYTE testChar);
// Zero when equal apart from case.
int lstrcmpiA(LPCSTR first, LPCSTR second);
// Zero when equal, case included.
int lstrcmpA(LPCSTR first, LPCSTR second);
// Copies at most maxLength - 1 bytes and a NUL.
LPSTR lstrcpynA(LPSTR destination, LPCSTR source, int maxLength);
int lstrlenA(LPCSTR text);
int lstrlenW(LPCOLESTR text);
// The ANSI code page: CP_UTF8 on Linux.
UINT GetACP();

// As the platform's conversions: sourceLength -1 means NUL-terminated (the
// NUL converted too); a destination size of 0 asks for the size needed.
// Gives the number of units written or needed, 0 on failure; with
// MB_ERR_INVALID_CHARS, bytes that are not text in the code page are a
// failure instead of becoming U+FFFD.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceLength,
                        LPOLESTR destination, int destinationLength);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCOLESTR source, int sourceLength,
                        LPSTR destination, int destinationLength, LPCSTR defaultChar,
                        BOOL* usedDefaultChar);

}  // namespace kelvaron::platform
