// Opens a module's file for its readers, which then read the parts of it
// that they need at their places.
#pragma once

#include <cstdint>

#include "platform/posix/common/unique_fd.h"
#include "platform/types.h"

namespace kelvaron::platform::posix {

// No module file of ours comes near this; a larger file is not read.
constexpr std::uint64_t kLargestModuleFile = std::uint64_t{512} << 20;

// The regular file at path opened for reading into file, its size into
// size; ERROR_SUCCESS, or the platform's error for why it cannot be read
// (ERROR_BAD_EXE_FORMAT for a file that is not a regular one or is too
// large).
DWORD OpenModuleFile(const char* path, UniqueFd& file, std::uint64_t& size);

}  // namespace kelvaron::platform::posix
