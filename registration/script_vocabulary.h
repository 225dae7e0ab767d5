// The words of the registry script language: the root-key names, the kinds
// of value, the keywords, and the key names that are never removed. Every
// comparison is without regard to case.
#pragma once

#include "platform/automation/var_type.h"
#include "platform/registry_services.h"

namespace kelvaron::registration {

using platform::HKEY;
using platform::LPCSTR;
using platform::VARTYPE;

// The predefined key that a root block's name stands for, or nullptr.
HKEY RootKeyNamed(LPCSTR name);

// The variant type of a value kind ("S", "D", "B"), or VT_EMPTY for a word
// that names no kind.
VARTYPE ValueKindNamed(LPCSTR letter);

inline constexpr char kForceRemove[] = "ForceRemove";
inline constexpr char kDelete[] = "Delete";
inline constexpr char kNoRemove[] = "NoRemove";
inline constexpr char kVal[] = "Val";

// Whether token is the keyword.
bool IsKeyword(LPCSTR token, LPCSTR keyword);

// "CLSID" and "TYPELIB", which ForceRemove and Delete never remove.
bool IsNeverDeleted(LPCSTR keyName);

}  // namespace kelvaron::registration
