// The component module that lies beside the command, which the command
// registers and unregisters by default.
#pragma once

#include <string>

namespace kelvaron::tools {

std::string ModuleBesideCommand();

}  // namespace kelvaron::tools
