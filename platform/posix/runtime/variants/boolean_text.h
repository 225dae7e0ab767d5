// The words for booleans in text: "True" and "False" as they are written,
// and as they are read (in any case, or as "#TRUE#" and "#FALSE#" in
// capitals).
#pragma once

#include <cstddef>
#include <optional>

#include "platform/types.h"

namespace kelvaron::runtime {

// The boolean that the whole of text (length units) names, if it is one.
std::optional<bool> ReadBooleanWord(const platform::OLECHAR* text, std::size_t length);

const char16_t* BooleanWord(bool value);

}  // namespace kelvaron::runtime
