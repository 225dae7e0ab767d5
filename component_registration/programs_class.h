// The module's own class table: Programs and the end entry. It lies above
// the frame, which serves any table it is given, because the class's entry
// writes its registry keys through the module's script.
#pragma once

#include "server/class_table.h"

namespace kelvaron::component_registration {

server::ClassTableEntry* ProgramsClassTable();

// Removes what the class's script writes under the class's own key,
// CLSID\{class id} in this module's registry view, and nothing else: the
// key itself goes only when nothing is left below it. The result of the
// script's run.
platform::HRESULT UnregisterProgramsClassKey();

}  // namespace kelvaron::component_registration
