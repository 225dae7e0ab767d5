// Reads the type library that a module file carries among its compiled
// resources: the file's headers and its resource section, and no more.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace kelvaron::runtime {

// Fills bytes with the first type library resource of the module open as
// fd, of fileSize bytes. S_OK; TYPE_E_CANTLOADLIBRARY when the module has
// none; E_OUTOFMEMORY; or the failure of a read (library_file.h). Throws
// nothing.
platform::HRESULT ReadModuleTypeLibrary(int fd, std::uint64_t fileSize,
                                        std::vector<platform::BYTE>* bytes) noexcept;

}  // namespace kelvaron::runtime
