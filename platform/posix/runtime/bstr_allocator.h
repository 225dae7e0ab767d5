// The runtime's own automation strings, laid out as the platform's: a 4-byte
// byte length right before the pointer handed out, the UTF-16 units, then a
// 2-byte NUL, in one block from malloc. Every string that the runtime's
// objects hand out comes from here, so that this one file can later give way
// to the exported SysAllocString family.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace kelvaron::runtime {

using platform::BSTR;
using platform::OLECHAR;
using platform::UINT;

// A new string holding length units of text (text may be nullptr when length
// is 0); nullptr when memory is short or the length does not fit the prefix.
BSTR AllocateBstr(const OLECHAR* text, UINT length);
BSTR AllocateBstr(std::u16string_view text);
// The string's length in units; 0 for nullptr.
UINT BstrLength(BSTR text);
// Frees a string from AllocateBstr; nullptr is ignored.
void FreeBstr(BSTR text);

}  // namespace kelvaron::runtime
