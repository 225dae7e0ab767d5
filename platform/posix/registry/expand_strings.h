// The environment's values in place of %NAME% references, as the platform
// expands REG_EXPAND_SZ text: a reference to a variable that is not set,
// and a lone %, stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace kelvaron::platform::posix::registry {

// lookup(name) gives the variable's value, or nullptr when it is not set.
using VariableLookup = const char* (*)(const char* name);

std::string ExpandEnvironmentText(std::string_view text, VariableLookup lookup);

}  // namespace kelvaron::platform::posix::registry
