// What the server's own registry script leaves in HKEY_CLASSES_ROOT once it
// is registered, as rows to compare with ReadRegistryRows.
#pragma once

#include <string>
#include <vector>

#include "tests/fakes/registry_rows.h"

namespace kelvaron::fakes {

// The class's key under HKEY_CLASSES_ROOT.
inline constexpr char kProgramsClassKey[] = "CLSID\\{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}";
// The class's application key, which names the system's surrogate as its
// host out of process.
inline constexpr char kProgramsAppIdKey[] = "AppID\\{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}";

// The row of a key itself, and that of one of its REG_SZ values ("" for the
// default value).
RegistryRow KeyRow(const std::string& key);
RegistryRow TextRow(const std::string& key, const std::string& name, const std::string& text);

// The rows of the two ProgID keys, of the class's key and of its
// application key, sorted, with
// inprocServer as the InprocServer32 default value.
std::vector<RegistryRow> ServerScriptRows(const std::string& inprocServer);

}  // namespace kelvaron::fakes
