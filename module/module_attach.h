// What the module's attach and detach do, whatever reaches them: the
// system's entry point on Windows, the load and unload hooks on Linux.
#pragma once

namespace kelvaron::module {

// Sets up the module state with the class table and the module's handle.
void AttachModule(void* instance);
// Tears the module state down after the last call into the module.
void DetachModule();

}  // namespace kelvaron::module
