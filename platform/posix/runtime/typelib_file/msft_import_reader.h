// Reads the import table: the types of other libraries that this one refers
// to, each with the identity of its library.
#pragma once

#include <vector>

#include "platform/posix/runtime/typelib_file/library_model.h"
#include "platform/posix/runtime/typelib_file/msft_file.h"

namespace kelvaron::runtime {

// S_OK, or TYPE_E_INVDATAREAD when an entry leads outside its tables.
HRESULT ReadImports(const MsftFile& file, std::vector<ImportedType>* out);

}  // namespace kelvaron::runtime
