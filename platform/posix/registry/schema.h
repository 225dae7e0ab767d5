// The tables of the store:
//   keys(id, parent, name, folded, class, written): one row a key; the root
//     keys have parent 0 and the ids of RootKeyId. folded is the name as
//     compared (name_folding.h): unique among siblings, and the order in
//     which they are listed. ids are never used twice, so that a handle of a
//     deleted key can never come to name another.
//   key_values(key, name, folded, type, data): one row a value; the default
//     value has the empty name.
// written is the time of the last change, in the units of FILETIME.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace kelvaron::platform::posix::registry {

class Database;

using KeyId = std::int64_t;

// The schema's version, kept as the database's user_version.
inline constexpr std::int64_t kSchemaVersion = 1;

// The row of a predefined root key (HKEY_CLASSES_ROOT, HKEY_CURRENT_USER,
// HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_CONFIG), or 0 for a handle
// that is none of them.
KeyId RootKeyId(void* handle);

// Makes the tables and the root keys in an empty database, inside the
// caller's write transaction; a database that holds other tables already is
// no store (ERROR_REGISTRY_CORRUPT).
void MakeSchema(Database& database);

// The time now in FILETIME units: 100 ns since 1 January 1601.
std::int64_t FileTimeNow();

}  // namespace kelvaron::platform::posix::registry
