// The system library that Windows programs look up automation functions in
// at run time, "oleaut32.dll". On Linux the automation runtime's shared
// object stands in for it: loading that name loads the runtime, and its
// entries are the platform layer's functions of the same names, which use
// the registry and module services in force.
#pragma once

#include "platform/module_services.h"

namespace kelvaron::platform::posix {

// Whether name is the system library's name, case aside.
bool IsAutomationLibraryName(LPCSTR name);
// Loads the runtime's shared object once more; nullptr on failure, with the
// thread's last error set.
HMODULE LoadAutomationLibrary();
// The entry called name when module is the runtime's shared object and the
// name is one of the system library's; else nullptr.
FARPROC AutomationLibraryEntry(HMODULE module, LPCSTR name);

}  // namespace kelvaron::platform::posix
