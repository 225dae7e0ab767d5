// Reads a module's file into memory, whole, so that the readers of its image
// work on bytes that cannot change or vanish under them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace kelvaron::platform::posix {

// No module file of ours comes near this; a larger file is not read.
constexpr std::uint64_t kLargestModuleFile = std::uint64_t{512} << 20;

// The bytes of the regular file at path into bytes; ERROR_SUCCESS, or the
// platform's error for why it could not be read (ERROR_BAD_EXE_FORMAT for a
// file that is not a regular one or is too large). Throws std::bad_alloc
// when memory is short.
DWORD ReadWholeFile(const char* path, std::vector<std::uint8_t>& bytes);

}  // namespace kelvaron::platform::posix
