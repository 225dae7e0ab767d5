#include "platform/posix/registry/database.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/constants.h"
#include "platform/posix/registry/schema.h"
#include "platform/posix/registry/sqlite_errors.h"
#include "platform/posix/registry/store_failure.h"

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

LONG Database::OpenOnce(const std::string& path, std::unique_ptr<Database>& database) {
  sqlite3* connection = nullptr;
  const int opened =
      sqlite3_open_v2(path.c_str(), &connection,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // Even a failed open may give a connection, which must be closed.
  std::unique_ptr<Database> made(connection != nullptr ? new Database(connection) : nullptr);
  if (opened != SQLITE_OK) return RegistryErrorFromSqlite(opened);
  if (made == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
  const LONG configured = Guarded([&] {
    CheckSqlite(sqlite3_busy_timeout(made->connection_, kBusyTimeoutMilliseconds));
    // A file that is no store, or a store of a later schema, is refused
    // before anything in it changes.
    made->CheckSchemaVersion();
    made->Configure(path == ":memory:");
    made->MakeOrCheckSchema();
    return ERROR_SUCCESS;
  });
  if (configured != ERROR_SUCCESS) return configured;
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
  // Made under the write lock, so that two processes that open a new store
  // at once make it only once.
  Transaction making(*this, Transaction::Kind::Write);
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

Transaction::Transaction(Database& database, Kind kind)
    : database_(database), writing_(kind == Kind::Write), savepoint_(database.InBatch()) {
  if (savepoint_) {
    database_.Execute("SAVEPOINT call");
  } else {
    database_.Execute(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN");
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
