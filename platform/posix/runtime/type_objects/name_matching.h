// Compares member and parameter names as late binding does: without regard
// to case, for ASCII and Latin-1 letters.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace kelvaron::runtime {

bool NamesMatch(std::u16string_view a, std::u16string_view b);

// The text of a NUL-terminated string; empty for nullptr.
std::u16string_view TextOf(const platform::OLECHAR* text);

}  // namespace kelvaron::runtime
