// What registering version 1.1 of the type library removes of version 1.0,
// which an earlier release of this module registered. The TypeLib key is
// shared by the 32-bit and the 64-bit module, so only the entry of this
// module's own word size goes (1.0\0\win32 or 1.0\0\win64); then 1.0\0 once
// no entry is left in it, and the 1.0 key with its FLAGS and HELPDIR once
// nothing else is. A 1.0 module of the other word size stays registered.
#pragma once

#include "platform/automation/type_library.h"

namespace kelvaron::component_registration {

// Reports nothing: what is not there, or cannot be removed, stays.
void RemoveEarlierVersionEntry(platform::SYSKIND syskind);

}  // namespace kelvaron::component_registration
