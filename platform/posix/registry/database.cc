#include "platform/posix/registry/database.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/constants.h"
#include "platform/posix/registry/schema.h"
#include "platform/posix/registry/sqlite_errors.h"
#include "platform/posix/registry/store_failure.h"
#include "platform/posix/registry/store_vfs.h"

namespace kelvaron::platform::posix::registry {

LONG Database::Open(const std::string& path, std::unique_ptr<Database>& database) {
  database.reset();
  // While another process makes the store or switches it to its log, some
  // of the first statements give up at once instead of waiting as every
  // other does; the opening is then tried again, up to the busy timeout.
  constexpr auto kPause = std::chrono::milliseconds(2);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMilliseconds);
  for (;;) {
    const LONG opened = OpenOnce(path, database);
    if (opened != ERROR_BUSY || std::chrono::steady_clock::now() >= deadline) return opened;
    std::this_thread::sleep_for(kPause);
  }
}

namespace {

// The URI of path opened as a file that nothing changes while it is open:
// SQLite then reads it without the log's -wal and -shm files.
std::string ImmutableUri(const std::string& path) {
  std::string uri = path.front() == '/' ? "file://" : "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

// A store that could not be opened for want of descriptors or memory says
// so, not that the store failed: SQLite keeps the system's error number of
// its last failed call.
LONG OpenErrorWithItsCause(sqlite3* connection, LONG error) {
  if (connection == nullptr || error != ERROR_REGISTRY_IO_FAILED) return error;
  const int cause = sqlite3_system_errno(connection);
  if (cause == EMFILE || cause == ENFILE) return ERROR_TOO_MANY_OPEN_FILES;
  if (cause == ENOMEM) return ERROR_NOT_ENOUGH_MEMORY;
  return error;
}

// True when this user (by the effective ids) may not write the file at
// path, or its folder, which must take the log's -wal and -shm files, or one
// of those files that is there. Only then is a store opened for reading: a
// failure for any other reason while opening (an I/O error, a lock call
// that failed) is that failure, not a store that cannot be written.
bool MayNotWrite(const std::string& path) {
  auto refused = [](const std::string& name) {
    if (faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0) return false;
    return errno == EACCES || errno == EPERM || errno == EROFS;
  };
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  if (refused(path) || refused(folder)) return true;
  for (const char* log : {"-wal", "-shm"}) {
    if (refused(path + log)) return true;
  }
  return false;
}

}  // namespace

LONG Database::OpenOnce(const std::string& path, std::unique_ptr<Database>& database) {
  const LONG opened = OpenAs(path, Access::kReadWrite, database);
  // A store that this user may read but not write, or whose folder cannot
  // take the log's files, is opened for reading: first with the log, which
  // holds what a writer has not yet put into the file; where the log's
  // files can be neither opened nor made, as the file stands.
  const bool mayBeReadable = opened == ERROR_ACCESS_DENIED || opened == ERROR_REGISTRY_IO_FAILED;
  if (!mayBeReadable || path.empty() || path == ":memory:" || access(path.c_str(), R_OK) != 0 ||
      !MayNotWrite(path)) {
    return opened;
  }
  if (OpenAs(path, Access::kReadOnly, database) == ERROR_SUCCESS) return ERROR_SUCCESS;
  if (OpenAs(ImmutableUri(path), Access::kImmutable, database) == ERROR_SUCCESS) {
    return ERROR_SUCCESS;
  }
  return opened;
}

LONG Database::OpenAs(const std::string& name, Access access, std::unique_ptr<Database>& database) {
  sqlite3* connection = nullptr;
  int flags = SQLITE_OPEN_NOMUTEX;
  if (access == Access::kReadWrite) {
    flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  } else {
    flags |= SQLITE_OPEN_READONLY;
  }
  if (access == Access::kImmutable) flags |= SQLITE_OPEN_URI;
  const int opened = sqlite3_open_v2(name.c_str(), &connection, flags, StoreVfsName());
  // Even a failed open may give a connection, which must be closed.
  std::unique_ptr<Database> made(connection != nullptr ? new Database(connection) : nullptr);
  if (opened != SQLITE_OK) {
    // A file or folder that this user may not open at all.
    if ((opened & 0xFF) == SQLITE_CANTOPEN && connection != nullptr &&
        sqlite3_system_errno(connection) == EACCES) {
      return ERROR_ACCESS_DENIED;
    }
    return OpenErrorWithItsCause(connection, RegistryErrorFromSqlite(opened));
  }
  if (made == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
  // SQLite opens a file for reading alone when it cannot open it for
  // writing, for whatever reason: that is a store opened for reading only
  // where this user may not write it, else a failure.
  made->readOnly_ = access != Access::kReadWrite || sqlite3_db_readonly(connection, "main") == 1;
  if (access == Access::kReadWrite && made->readOnly_ && !MayNotWrite(name)) {
    return OpenErrorWithItsCause(connection, ERROR_REGISTRY_IO_FAILED);
  }
  const LONG configured = CatchingStoreFailure([&] {
    CheckSqlite(sqlite3_busy_timeout(made->connection_, kBusyTimeoutMilliseconds));
    // A file that is no store, or a store of a later schema, is refused
    // before anything in it changes.
    made->CheckSchemaVersion();
    if (!made->readOnly_) made->Configure(name == ":memory:");
    made->MakeOrCheckSchema();
    return ERROR_SUCCESS;
  });
  if (configured != ERROR_SUCCESS) return OpenErrorWithItsCause(connection, configured);
  database = std::move(made);
  return ERROR_SUCCESS;
}

Database::~Database() {
  if (connection_ == nullptr) return;
  for (auto& [sql, statement] : statements_) static_cast<void>(sqlite3_finalize(statement));
  static_cast<void>(sqlite3_close(connection_));
}

void Database::Abandon() {
  statements_.clear();
  connection_ = nullptr;
}

void Database::Configure(bool inMemory) {
  if (!inMemory) SwitchToWriteAheadLog();
  Execute("PRAGMA synchronous=NORMAL");
}

void Database::SwitchToWriteAheadLog() {
  // The mode is kept in the file; the first connection sets it.
  Statement mode = Prepare("PRAGMA journal_mode=WAL");
  if (!mode.Step() || mode.Text(0) != "wal") Fail(ERROR_REGISTRY_IO_FAILED);
}

std::int64_t Database::SchemaVersion() {
  Statement read = Prepare("PRAGMA user_version");
  return read.Step() ? read.Number(0) : 0;
}

void Database::CheckSchemaVersion() {
  if (SchemaVersion() > kSchemaVersion) Fail(ERROR_UNKNOWN_REVISION);
}

void Database::MakeOrCheckSchema() {
  auto version = [this] { return SchemaVersion(); };
  if (version() == kSchemaVersion) return;
  // A store without its tables that cannot be written cannot be made.
  if (readOnly_) Fail(version() == 0 ? ERROR_ACCESS_DENIED : ERROR_UNKNOWN_REVISION);
  // Made under the write lock, so that two processes that open a new store
  // at once make it only once.
  Transaction making(*this, Transaction::Kind::kWrite);
  const std::int64_t found = version();
  if (found == 0) {
    MakeSchema(*this);
  } else if (found != kSchemaVersion) {
    Fail(ERROR_UNKNOWN_REVISION);
  }
  making.Commit();
}

Statement Database::Prepare(const char* sql) {
  auto found = statements_.find(sql);
  if (found == statements_.end()) {
    sqlite3_stmt* statement = nullptr;
    CheckSqlite(sqlite3_prepare_v3(connection_, sql, static_cast<int>(std::strlen(sql)) + 1,
                                   SQLITE_PREPARE_PERSISTENT, &statement, nullptr));
    if (statement == nullptr) Fail(ERROR_INVALID_PARAMETER);  // no statement in sql
    try {
      found = statements_.emplace(sql, statement).first;
    } catch (...) {
      static_cast<void>(sqlite3_finalize(statement));
      throw;
    }
  }
  return Statement(found->second);
}

void Database::Execute(const char* sql) {
  CheckSqlite(sqlite3_exec(connection_, sql, nullptr, nullptr, nullptr));
}

Database::ChangeStamp Database::Stamp() {
  Statement version = Prepare("PRAGMA data_version");
  return ChangeStamp{version.Step() ? version.Number(0) : 0, ownCommits_};
}

std::int64_t Database::Changes() const { return sqlite3_changes64(connection_); }

void Database::Checkpoint() {
  // A store open for reading holds nothing of this connection's to make safe.
  if (readOnly_) return;
  CheckSqlite(
      sqlite3_wal_checkpoint_v2(connection_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr));
}

void Database::BeginBatch() {
  Execute("BEGIN IMMEDIATE");
  inBatch_ = true;
}

void Database::EndBatch() {
  inBatch_ = false;
  try {
    Execute("COMMIT");
  } catch (...) {
    try {
      Execute("ROLLBACK");
    } catch (...) {
    }
    throw;
  }
  CountOwnCommit();
}

void Database::CancelBatch() noexcept {
  inBatch_ = false;
  try {
    Execute("ROLLBACK");
  } catch (...) {
  }
}

void Database::BeginReading() {
  Execute("BEGIN");
  // The reading's moment is its first read: made now, not at the caller's
  // first call.
  try {
    static_cast<void>(Prepare("SELECT 1 FROM keys LIMIT 1").Step());
  } catch (...) {
    try {
      Execute("ROLLBACK");
    } catch (...) {
    }
    throw;
  }
  inReading_ = true;
}

void Database::EndReading() noexcept {
  inReading_ = false;
  try {
    Execute("ROLLBACK");
  } catch (...) {
  }
}

Transaction::Transaction(Database& database, Kind kind)
    : database_(database),
      writing_(kind == Kind::kWrite),
      savepoint_(database.InBatch() || database.InReading()) {
  if (writing_ && (database_.ReadOnly() || database_.InReading())) Fail(ERROR_ACCESS_DENIED);
  if (savepoint_) {
    database_.Execute("SAVEPOINT call");
  } else {
    database_.Execute(kind == Kind::kWrite ? "BEGIN IMMEDIATE" : "BEGIN");
  }
}

Transaction::~Transaction() {
  // Nothing of a transaction that did not commit may stay; a failed rollback
  // leaves SQLite to roll back when the connection next begins.
  if (open_) {
    try {
      database_.Execute(savepoint_ ? "ROLLBACK TO call" : "ROLLBACK");
      if (savepoint_) database_.Execute("RELEASE call");
    } catch (...) {
    }
  }
}

void Transaction::Commit() {
  database_.Execute(savepoint_ ? "RELEASE call" : "COMMIT");
  open_ = false;
  if (writing_) database_.CountOwnCommit();
}

}  // namespace kelvaron::platform::posix::registry
