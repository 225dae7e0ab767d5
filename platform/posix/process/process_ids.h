// The ids of the running processes, as the /proc directory lists them.
#pragma once

#include <string_view>
#include <vector>

#include "platform/types.h"

namespace kelvaron::platform::posix {

// The process id that a /proc entry name spells (decimal digits only, no
// sign, fitting a DWORD), or 0 when the name is no process id.
DWORD ProcessIdOfEntryName(std::string_view name);

// Appends the thread-group ids that the directory open at procFd lists, in
// ascending order; reads the directory once from its current position.
// False when it cannot be read. Throws std::bad_alloc when memory is short.
bool ListProcessIds(int procFd, std::vector<DWORD>& ids);

}  // namespace kelvaron::platform::posix
