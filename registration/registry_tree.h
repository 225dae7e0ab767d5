// What a registry script's run asks of a key's tree: removing it whole, and
// whether a key still holds sub-keys or named values.
#pragma once

#include "platform/registry_services.h"

namespace kelvaron::registration {

using platform::HKEY;
using platform::LONG;
using platform::LPCSTR;

// Removes parent\name with every key below it, deepest first, at any depth.
// 0, or the registry's error (the first removal that failed stops it);
// ERROR_NOT_ENOUGH_MEMORY when the keys on the way down find no room in task
// memory; ERROR_INVALID_PARAMETER for an empty name, which names no sub-key.
LONG DeleteKeyTree(HKEY parent, LPCSTR name);

// At least one sub-key; a key that cannot be asked has none.
bool HasChildKeys(HKEY key);

// Two or more values, or one whose name is not empty: a key whose only value
// is its default value has no named values.
bool HasNamedValues(HKEY key);

}  // namespace kelvaron::registration
