// Keys as trees, for the runtime's registration and removal: the names of a
// key's sub-keys, the removal of a key with everything below it, and of a
// key that is left empty.
#pragma once

#include <string>
#include <vector>

#include "platform/registry_services.h"

namespace kelvaron::runtime {

using platform::HKEY;
using platform::LONG;
using platform::RegistryServices;

// The names of the sub-keys of root\path, in the registry's order.
// ERROR_FILE_NOT_FOUND when the key is missing. Throws std::bad_alloc.
LONG RegistrySubKeyNames(RegistryServices& registry, HKEY root, const std::string& path,
                         std::vector<std::string>* names);
// Deletes root\path and everything below it, at any depth; a missing key is
// no failure. ERROR_NOT_ENOUGH_MEMORY when the walk finds no memory.
LONG DeleteRegistryTree(RegistryServices& registry, HKEY root, const std::string& path);
// Deletes root\path when it holds neither sub-keys nor values; a missing key
// is no failure.
LONG DeleteRegistryKeyIfEmpty(RegistryServices& registry, HKEY root, const std::string& path);

}  // namespace kelvaron::runtime
