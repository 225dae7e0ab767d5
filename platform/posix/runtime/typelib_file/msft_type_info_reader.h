// Reads one type's record from the type table: its identity, documentation
// and sizes, its functions, and what it implements or derives from.
#pragma once

#include <cstdint>

#include "platform/posix/runtime/typelib_file/library_model.h"
#include "platform/posix/runtime/typelib_file/msft_file.h"

namespace kelvaron::runtime {

// offset is the record's offset in the type table. Fills out's identity and
// its stored form; the forms it reports are made afterwards. S_OK, or
// TYPE_E_INVDATAREAD (or what the function and type readers give).
HRESULT ReadTypeInfo(const MsftFile& file, std::uint32_t offset, TypeInfoModel* out);

}  // namespace kelvaron::runtime
