// The names of the keys under which type libraries are registered, as the
// platform writes them: HKEY_CLASSES_ROOT\TypeLib\{library id}, then the
// version as MAJOR.MINOR and the locale, both in lower-case hexadecimal, then
// the target system's name.
#pragma once

#include <string>
#include <string_view>

#include "platform/automation/automation_types.h"
#include "platform/automation/guid.h"
#include "platform/automation/type_kinds.h"

namespace kelvaron::runtime {

using platform::LCID;
using platform::SYSKIND;
using platform::WORD;

// "TypeLib\{library id}". Throws std::bad_alloc.
std::string TypeLibKeyPath(const platform::GUID& library);
// "1.0", "1.a". Throws std::bad_alloc.
std::string VersionKeyName(WORD major, WORD minor);
// False for a name that is not two hexadecimal numbers of 16 bits and a dot.
bool ParseVersionKeyName(std::string_view name, WORD* major, WORD* minor);
// "0", "409". Throws std::bad_alloc.
std::string LocaleKeyName(LCID lcid);
// "win16", "win32", "mac", "win64"; nullptr for any other value.
const char* SystemKeyName(SYSKIND syskind);
// The flags of a library as its FLAGS key holds them: "0", "8".
// Throws std::bad_alloc.
std::string LibraryFlagsText(WORD flags);

// The keys of a library's path, FLAGS and HELPDIR under its version's key.
inline constexpr char kFlagsKeyName[] = "FLAGS";
inline constexpr char kHelpDirKeyName[] = "HELPDIR";

}  // namespace kelvaron::runtime
