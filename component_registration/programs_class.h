// The module's own class table: Programs and the end entry. It lies above
// the frame, which serves any table it is given, because the class's entry
// writes its registry keys through the module's script.
#pragma once

#include "server/class_table.h"

namespace kelvaron::server {

ClassTableEntry* ProgramsClassTable();

}  // namespace kelvaron::server
