// The predefined root keys by the names that .reg files and the command
// line give them: the full names, and the short ones of reg.exe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/registry_services.h"

namespace kelvaron::tools {

struct RootKey {
  platform::HKEY key;
  const char* name;       // HKEY_LOCAL_MACHINE
  const char* shortName;  // HKLM
};

// HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS and
// HKEY_CURRENT_CONFIG, in the order in which a whole export lists them.
const std::vector<RootKey>& RootKeys();

// The root key that a full key name begins with (either name, any case) and
// the path after it (without the backslash); nullptr for no root key.
const RootKey* SplitKeyName(std::string_view fullName, std::string& path);

}  // namespace kelvaron::tools
