// SQLite's result codes as the registry's error numbers.
#pragma once

#include "platform/types.h"

namespace kelvaron::platform::posix::registry {

// ERROR_SUCCESS for SQLITE_OK, SQLITE_ROW and SQLITE_DONE.
LONG RegistryErrorFromSqlite(int code);

// Throws the StoreFailure for code unless it is a success.
void CheckSqlite(int code);

}  // namespace kelvaron::platform::posix::registry
