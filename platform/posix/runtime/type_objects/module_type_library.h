// Reads the type library that a module file carries among its compiled
// resources, for LoadTypeLibFromFile.
#pragma once

#include <vector>

#include "platform/types.h"

namespace kelvaron::runtime {

// Fills bytes with the module's first type library resource. S_OK,
// TYPE_E_CANTLOADLIBRARY when the module has none or cannot be opened, or
// the failure of its reading (library_file.h).
platform::HRESULT ReadModuleTypeLibrary(const char* path, std::vector<platform::BYTE>* bytes);

}  // namespace kelvaron::runtime
