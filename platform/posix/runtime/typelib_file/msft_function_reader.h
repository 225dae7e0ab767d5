// Reads the function records of one type from its member block: each
// function's record, member id and name, its parameters and their types.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/posix/runtime/typelib_file/library_model.h"
#include "platform/posix/runtime/typelib_file/msft_file.h"

namespace kelvaron::runtime {

// block_offset is the member block's offset in the file; the block holds
// function_count functions and variable_count variables (whose records are
// skipped). S_OK, or TYPE_E_INVDATAREAD (or what DecodeType gives) when a
// record, array, name or type leads outside its table.
HRESULT ReadFunctions(const MsftFile& file, std::uint32_t blockOffset, std::size_t functionCount,
                      std::size_t variableCount, std::vector<FunctionModel>* out);

}  // namespace kelvaron::runtime
