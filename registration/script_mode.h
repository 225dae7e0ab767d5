// Whether a registry script's run writes what the script describes or
// removes it again. Fixed for a whole run.
#pragma once

namespace kelvaron::registration {

enum class ScriptMode { kRegister, kUnregister };

}  // namespace kelvaron::registration
