// The paths of the module's own files, as registration writes them.
#pragma once

#include "platform/module_services.h"
#include "platform/types.h"

namespace kelvaron::component_registration {

// What the module's paths are read into: the platform's path limit, the
// terminating NUL included.
inline constexpr platform::DWORD kPathCapacity = 260;

// The full path of module's file in path. S_OK; else the platform's error as
// a result (a path of kPathCapacity bytes or more cannot be had whole), with
// path empty.
platform::HRESULT ModuleFullPath(platform::HMODULE module, char (&path)[kPathCapacity]);

// The short form of fullPath in shortPath; where the platform cannot give
// one whole, the full path itself, which names the same file.
void ShortFormOf(const char* fullPath, char (&shortPath)[kPathCapacity]);

// The UTF-16 form of ANSI path into wide, whose room is that of the path
// capacity. False when it cannot be converted.
bool WidePath(const char* path, platform::OLECHAR (&wide)[kPathCapacity]);

}  // namespace kelvaron::component_registration
