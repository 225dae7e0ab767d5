// Decodes a type as the file names it (a base type in the word itself, or
// the offset of a chain of type descriptors) into a TypeModel, checking each
// descriptor's offset and stopping a chain that runs too deep or in a circle.
#pragma once

#include <cstdint>

#include "platform/posix/runtime/typelib_file/library_model.h"
#include "platform/posix/runtime/typelib_file/msft_file.h"

namespace kelvaron::runtime {

// S_OK; TYPE_E_INVDATAREAD for a descriptor outside its table, an unknown
// VARTYPE or a chain deeper than any real type; TYPE_E_UNSUPFORMAT for a
// C-style array, which the runtime does not read.
HRESULT DecodeType(const MsftFile& file, std::uint32_t coded, TypeModel* out);

}  // namespace kelvaron::runtime
