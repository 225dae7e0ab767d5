/*
 * Reduces SQLite's result codes to the error numbers that registry calls give. Code that calls
 * SQLite passes the result to CheckSqlite and carries on only if it was a success, as anything
 * else is thrown.
 */
#include "platform/posix/registry/sqlite_errors.h"

#include <sqlite3.h>

#include "platform/constants.h"
#include "platform/posix/registry/store_failure.h"

namespace kelvaron::platform::posix::registry {

LONG RegistryErrorFromSqlite(int code) {
  // The low byte of an extended code is its primary code, so the cases need to name only primary
  // ones. SQLITE_BUSY_SNAPSHOT, for example, is 517, and 517 & 0xFF is 5, SQLITE_BUSY.
  switch (code & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return ERROR_SUCCESS;
    case SQLITE_NOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      // Another process held the store for longer than the busy timeout.
      return ERROR_BUSY;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return ERROR_ACCESS_DENIED;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      return ERROR_REGISTRY_CORRUPT;
    case SQLITE_FULL:
      return ERROR_DISK_FULL;
    case SQLITE_TOOBIG:
      return ERROR_INVALID_PARAMETER;
    default:
      // SQLITE_CANTOPEN, SQLITE_IOERR and anything unforeseen.
      return ERROR_REGISTRY_IO_FAILED;
  }
}

void CheckSqlite(int code) {
  const LONG error = RegistryErrorFromSqlite(code);
  if (error != ERROR_SUCCESS) Fail(error);
}

}  // namespace kelvaron::platform::posix::registry
