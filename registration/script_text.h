// Walking the text of a registry script: one whole character at a time in
// the ANSI code page, so that the trail byte of a double-byte character (or
// a continuation byte of UTF-8 on Linux) is never taken for a delimiter.
#pragma once

#include "platform/types.h"

namespace kelvaron::registration {

using platform::LPCSTR;

// The character after the one at text; text itself at the terminating NUL.
// Never passes a NUL, whatever the code page's rules say of the bytes.
LPCSTR NextCharacter(LPCSTR text);

// Tab, line feed, carriage return and space: the script's white space.
constexpr bool IsBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// Whether a whole character of text is a backslash.
bool HoldsBackslash(LPCSTR text);

}  // namespace kelvaron::registration
