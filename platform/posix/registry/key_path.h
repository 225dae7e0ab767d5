// A sub-key path as the registry takes it: names joined by backslashes. A
// path that begins with a backslash is refused (ERROR_BAD_PATHNAME); empty
// names between two backslashes, or after a last one, are passed over, as
// the platform does; a name longer than 255 bytes is refused
// (ERROR_INVALID_PARAMETER).
#pragma once

#include <string_view>
#include <vector>

#include "platform/types.h"

namespace kelvaron::platform::posix::registry {

inline constexpr std::size_t kMaxKeyNameBytes = 255;
inline constexpr std::size_t kMaxValueNameBytes = 16383;

// The names of path (nullptr is the empty path) in order, into names; the
// views point into path. Gives ERROR_SUCCESS or why the path is refused.
LONG SplitKeyPath(const char* path, std::vector<std::string_view>& names);

}  // namespace kelvaron::platform::posix::registry
