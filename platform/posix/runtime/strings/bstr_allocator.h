// The runtime's objects hand out their strings through these, which use the
// runtime's exported automation strings (SysAllocStringLen and the rest), so
// that a client frees them with SysFreeString.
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
