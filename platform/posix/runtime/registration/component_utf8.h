// UTF-16 text as the 8-bit text of the registry (UTF-8, the ANSI code page
// on Linux), for the names and descriptions that the runtime writes there.
#pragma once

#include <string>
#include <string_view>

namespace kelvaron::runtime {

// An unpaired surrogate becomes U+FFFD. Throws std::bad_alloc.
std::string Utf8FromUtf16(std::u16string_view text);

}  // namespace kelvaron::runtime
