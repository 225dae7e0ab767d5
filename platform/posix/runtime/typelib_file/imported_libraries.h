// Finds the library that an imported type belongs to. For now the runtime
// knows the standard OLE library only, by itself; reading other libraries
// (by registration or beside the importing file) would come in here.
#pragma once

#include <memory>

#include "platform/posix/runtime/typelib_file/library_model.h"

namespace kelvaron::runtime {

// nullptr when the runtime does not have the type's library. The standard
// library comes in the importing library's word size (syskind).
std::shared_ptr<const LibraryModel> FindImportedLibrary(const ImportedType& type, SYSKIND syskind);

}  // namespace kelvaron::runtime
