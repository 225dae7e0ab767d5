// The registration of the type library that the module carries: found in
// the module's own file, else in the ".tlb" file of the same name.
#pragma once

#include "platform/automation/type_library.h"
#include "platform/types.h"

namespace kelvaron::component_registration {

// Loads the type library, from the module file or its ".tlb" file. On
// success *path is the file it came from (an automation string that the
// caller frees) and *library holds one reference; otherwise both are none
// and the result is the failure of the last load.
platform::HRESULT LoadTypeLibraryFile(platform::BSTR* path, platform::ITypeLib** library);

// The platform's LoadTypeLib, or a stand-in of a test's.
using TypeLibraryLoader = platform::HRESULT (*)(platform::LPCOLESTR file,
                                                platform::ITypeLib** library);
// The same, each file loaded by load.
platform::HRESULT LoadTypeLibraryFile(TypeLibraryLoader load, platform::BSTR* path,
                                      platform::ITypeLib** library);

// The help directory of path: the path up to and including its last
// backslash, slash or colon; empty when it has none. directory has room for
// path and its NUL.
void HelpDirectoryOf(const platform::OLECHAR* path, platform::OLECHAR* directory);

// Registers the type library with its file and that file's directory; then
// removes this word size's entry of version 1.0 (earlier_library_version.h).
platform::HRESULT RegisterTypeLibrary();

// Removes the type library's registration, through the platform's
// UnRegisterTypeLib as the system library offers it at run time. Reports
// nothing: what cannot be found or removed stays registered.
void UnregisterTypeLibrary();

// Removes only this bitness's entry of the type library's registration,
// TypeLib\{id}\major.minor\lcid\win32 (or \win64), and the lcid's key
// where that leaves it empty. The rest of the library's key and the
// interfaces' keys stay for the other bitness, whose registration shares
// them. Reports nothing, as UnregisterTypeLibrary.
void UnregisterTypeLibraryEntry();

}  // namespace kelvaron::component_registration
