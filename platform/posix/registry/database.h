// The store's one connection to its SQLite database: opened in WAL mode with
// synchronous=NORMAL (a call that returned has its change in the log, which
// outlives the process; a power loss may lose the last ones), with a busy
// timeout so that several processes can share the file, and with the schema
// made or checked. Statements are prepared once and kept. Not thread-safe:
// the registry services hold their lock around every use.
//
// A store that this user may read but not write (its file, or its folder,
// which must take the log's -wal and -shm files) is opened for reading: with
// the log where its files are there or can be made, else as the file stands
// (SQLite's immutable mode, which sees nothing of a writer's log that has
// not yet reached the file). Every write to it gives ERROR_ACCESS_DENIED.
// Only a lack of write permission opens a store for reading: any other
// failure while opening it for writing (an I/O error, a lock call that
// failed) is given as that failure, and the next opening tries again.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/posix/registry/statement.h"
#include "platform/types.h"

namespace kelvaron::platform::posix::registry {

class Database {
 public:
  // How long a call waits for another process's write to end.
  static constexpr int kBusyTimeoutMilliseconds = 5000;

  // Opens path (":memory:" for a private store of this connection's own);
  // the file is made when missing and make is set. Gives the registry's
  // error number: ERROR_FILE_NOT_FOUND for a file that is not there and is
  // not to be made, ERROR_ACCESS_DENIED for a file or folder this user may
  // not open, or for a store without its tables that cannot be written.
  static LONG Open(const std::string& path, std::unique_ptr<Database>& database, bool make = true);

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // A use of the statement of sql, which must be a string literal: the
  // statement is kept by its address.
  Statement Prepare(const char* sql);
  // Runs SQL without parameters, such as BEGIN or a PRAGMA.
  void Execute(const char* sql);
  // Tells whether the store may have changed: it differs after any commit,
  // of this connection or of another.
  struct ChangeStamp {
    std::int64_t others = 0;
    std::int64_t own = 0;
    bool operator==(const ChangeStamp&) const = default;
  };
  ChangeStamp Stamp();
  void CountOwnCommit() { ++ownCommits_; }

  // Rows changed by the last statement.
  std::int64_t Changes() const;
  // Writes the whole log into the database file and makes both safe on
  // disk, waiting (up to the busy timeout) for other processes' writes, and
  // reads of older states, to end.
  void Checkpoint();

  // One transaction around many calls: each call's own transaction becomes
  // a savepoint inside it. EndBatch commits it; when the commit fails it is
  // rolled back, and the error is thrown as the other failures are.
  void BeginBatch();
  void EndBatch();
  // Rolls the batch's transaction back; a failed rollback leaves SQLite to
  // roll back when the connection next begins.
  void CancelBatch() noexcept;
  bool InBatch() const { return inBatch_; }
  // One read transaction around many calls, which then all read the store
  // as it stood when it began; each call's own transaction becomes a
  // savepoint inside it, and a write is refused with ERROR_ACCESS_DENIED.
  void BeginReading();
  void EndReading() noexcept;
  bool InReading() const { return inReading_; }
  // Open for reading alone: writes give ERROR_ACCESS_DENIED.
  bool ReadOnly() const { return readOnly_; }

  // Gives up the connection without closing it: for a child process that
  // inherited it through fork, where closing would touch the parent's
  // locks and log.
  void Abandon();

 private:
  explicit Database(sqlite3* connection) : connection_(connection) {}
  static LONG OpenOnce(const std::string& path, std::unique_ptr<Database>& database, bool make);
  // ReadOnly opens path for reading with its log; Immutable opens the URI
  // name for reading without it.
  enum class Access { kReadWrite, kReadOnly, kImmutable };
  // make: the file is made when missing (ReadWrite alone).
  static LONG OpenAs(const std::string& name, Access access, std::unique_ptr<Database>& database,
                     bool make = true);
  std::int64_t SchemaVersion();
  // ERROR_UNKNOWN_REVISION for a store of a later schema.
  void CheckSchemaVersion();
  void Configure(bool inMemory);
  void SwitchToWriteAheadLog();
  void MakeOrCheckSchema();

  sqlite3* connection_;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
  std::int64_t ownCommits_ = 0;
  bool inBatch_ = false;
  bool inReading_ = false;
  bool readOnly_ = false;
};

// A transaction on the database, rolled back unless committed. A Write
// transaction takes the write lock at once (BEGIN IMMEDIATE), so that it
// never has to give up half-way for a lock another process holds; on a store
// open for reading it is refused with ERROR_ACCESS_DENIED.
class Transaction {
 public:
  enum class Kind { kRead, kWrite };
  Transaction(Database& database, Kind kind);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void Commit();

 private:
  Database& database_;
  bool writing_;
  // Inside a batch, a savepoint of the batch's transaction.
  bool savepoint_;
  bool open_ = true;
};

}  // namespace kelvaron::platform::posix::registry
