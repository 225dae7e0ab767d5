// Reads the file of a type library, or of a module that carries one, into
// memory for the readers of its format.
#pragma once

#include <vector>

#include "platform/types.h"

namespace kelvaron::runtime {

// The bytes of the regular file at path into bytes. S_OK;
// TYPE_E_CANTLOADLIBRARY for a file that cannot be opened, is no regular
// file or is larger than any type library; E_OUTOFMEMORY; or, when a read
// fails part-way, HRESULT_FROM_WIN32 of the error (ERROR_READ_FAULT for a
// device's error). Throws nothing.
platform::HRESULT ReadLibraryFile(const char* path, std::vector<platform::BYTE>* bytes) noexcept;

}  // namespace kelvaron::runtime
