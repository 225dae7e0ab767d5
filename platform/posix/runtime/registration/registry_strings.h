// String values in the registry, as the runtime writes and reads its keys:
// REG_SZ with its NUL, the platform's way, under a path below a root key.
#pragma once

#include <string>
#include <string_view>

#include "platform/registry_services.h"

namespace kelvaron::runtime {

using platform::HKEY;
using platform::LONG;
using platform::RegistryServices;

// Makes root\path (and the keys on the way) when missing.
LONG CreateRegistryKey(RegistryServices& registry, HKEY root, const std::string& path);
// Sets the value called name (nullptr: the default value) of root\path, made
// when missing, to text.
LONG WriteRegistryString(RegistryServices& registry, HKEY root, const std::string& path,
                         const char* name, std::string_view text);
// The value called name (nullptr: the default value) of root\path: a REG_SZ,
// or with expand also a REG_EXPAND_SZ, expanded. ERROR_FILE_NOT_FOUND when
// the key or the value is missing, ERROR_UNSUPPORTED_TYPE for another type.
// Throws std::bad_alloc.
LONG ReadRegistryString(RegistryServices& registry, HKEY root, const std::string& path,
                        const char* name, std::string* text, bool expand = false);

}  // namespace kelvaron::runtime
