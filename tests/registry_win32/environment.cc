/*
 * Sets a variable in the process's own environment, or removes it when value is null.
 */
#include "tests/registry_win32/environment.h"

#include <windows.h>

namespace kelvaron::fakes {

void SetProcessVariable(const char* name, const char* value) {
  static_cast<void>(::SetEnvironmentVariableA(name, value));
}

}  // namespace kelvaron::fakes
