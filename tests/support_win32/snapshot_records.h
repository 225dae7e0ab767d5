// Every process record of one process snapshot, taken through the system's
// process services.
#pragma once

#include <vector>

#include "platform/process_services.h"

namespace kelvaron::platform::testing {

std::vector<PROCESSENTRY32> ListProcesses();

}  // namespace kelvaron::platform::testing
