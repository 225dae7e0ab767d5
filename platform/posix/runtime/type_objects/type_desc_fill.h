// Writes a TypeModel as a chain of TYPEDESCs inside a block that the caller
// planned: the first level into the TYPEDESC it names, the others into the
// extra levels that follow in the block.
#pragma once

#include <cstddef>

#include "platform/automation/type_descriptions.h"
#include "platform/posix/runtime/typelib_file/library_model.h"

namespace kelvaron::runtime {

// How many TYPEDESCs the type needs besides the first.
std::size_t ExtraLevels(const TypeModel& type);

// extra has room for ExtraLevels(type) entries.
void FillTypeDesc(const TypeModel& type, platform::TYPEDESC* first, platform::TYPEDESC* extra);

}  // namespace kelvaron::runtime
