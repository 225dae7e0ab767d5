// GUIDs as the registry holds them, in 8-bit text: "{XXXXXXXX-XXXX-XXXX-
// XXXX-XXXXXXXXXXXX}", written in capitals and read in either case.
#pragma once

#include <string>
#include <string_view>

#include "platform/automation/guid.h"

namespace kelvaron::runtime {

// Throws std::bad_alloc.
std::string GuidKeyName(const platform::GUID& guid);
// False, *guid untouched, when text is not of that form.
bool ParseGuidKeyName(std::string_view text, platform::GUID* guid);

}  // namespace kelvaron::runtime
