// The process's environment block, as the registry's expansion reads it.
#pragma once

namespace kelvaron::fakes {

void SetProcessVariable(const char* name, const char* value);

}  // namespace kelvaron::fakes
