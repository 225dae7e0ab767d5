// Reads the type library of a file for the readers of its format: a type
// library file whole, or, of a module, only the bytes of the type library
// among its resources. A file read once is not read again while it stays
// as it was (library_cache.h).
#pragma once

#include <vector>

#include "platform/types.h"

namespace kelvaron::runtime {

// The type library of the regular file at path into bytes. S_OK;
// TYPE_E_CANTLOADLIBRARY for a file that cannot be opened, is no regular
// file, is larger than any type library or is a module that carries none;
// E_OUTOFMEMORY; or, when a read fails part-way, HRESULT_FROM_WIN32 of the
// error (ERROR_READ_FAULT for a device's error). Throws nothing.
platform::HRESULT ReadLibraryFile(const char* path, std::vector<platform::BYTE>* bytes) noexcept;

// The failure of a read that ended with errno value error.
platform::HRESULT LibraryReadError(int error) noexcept;

}  // namespace kelvaron::runtime
