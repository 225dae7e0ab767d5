// What the dynamic loader knows of the modules loaded now: whether a handle
// names one, and the file each came from.
#pragma once

#include <string>

#include "platform/module_services.h"

namespace kelvaron::platform::posix {

// The program's own handle (dlopen of no file).
HMODULE ProgramHandle();

// True when handle is that of a module loaded now: the program or a shared
// object that dlopen gave. Any other value, whatever it is, gives false: the
// handle is only compared with the loader's list, never followed.
bool IsLoadedModule(HMODULE handle);

// The absolute path of a loaded module's file; false when it cannot be told.
// Throws std::bad_alloc when memory is short.
bool LoadedModulePath(HMODULE handle, std::string& path);

// The path of the program's file; false when it cannot be told.
bool ProgramPath(std::string& path);

// A name that opens the program's own file even if it has been renamed.
constexpr char kProgramFile[] = "/proc/self/exe";

}  // namespace kelvaron::platform::posix
