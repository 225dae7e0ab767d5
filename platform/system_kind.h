// What the command tells apart about the system it is built for: the file
// name of the component module beside it, the characters that separate the
// folders of a path, and whether the system is Windows, whose own regsvr32
// registers a module.
#pragma once

namespace kelvaron::platform {

#if defined(_WIN32)
inline constexpr bool kWindowsSystem = true;
inline constexpr char kComponentModuleName[] = "Kelvaron.DLL";
inline constexpr char kPathSeparators[] = "\\/";
#else
inline constexpr bool kWindowsSystem = false;
inline constexpr char kComponentModuleName[] = "Kelvaron.so";
inline constexpr char kPathSeparators[] = "/";
#endif

}  // namespace kelvaron::platform
