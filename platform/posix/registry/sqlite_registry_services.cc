/*
 * Keeps the process's connection to the registry store and groups calls into batches and readings
 * on it. A call that needs the store takes mutex_, itself or through WithStore, and has OpenStore
 * provide a connection opened by this very process; failures thrown further down come back as LONG
 * codes. batchDepth_ counts nested batches, and only the outermost one begins and ends the
 * transaction.
 */
#include "platform/posix/registry/sqlite_registry_services.h"

#include <unistd.h>

#include <vector>

#include "platform/constants.h"
#include "platform/posix/registry/key_path.h"
#include "platform/posix/registry/key_rows.h"
#include "platform/posix/registry/store_location.h"

namespace kelvaron::platform::posix::registry {

// Runs with mutex_ held. An open connection of this process is used again; a failed opening is not
// remembered, so the next call tries afresh.
LONG SqliteRegistryServices::OpenStore() {
  const pid_t self = getpid();
  if (database_ != nullptr && openedBy_ != self) {
    // Inherited through fork: the parent's connection stays the parent's.
    database_->Abandon();
    database_.reset();
  }
  if (database_ != nullptr) return ERROR_SUCCESS;
  std::string path;
  if (path_) {
    path = *path_;
  } else {
    const LONG found = FindStorePath(path);
    // Kept even when the search failed, so that CheckStore can still name the place that was
    // tried.
    place_ = path;
    if (found != ERROR_SUCCESS) return found;
  }
  place_ = path;
  const LONG opened = Database::Open(path, database_);
  if (opened != ERROR_SUCCESS) return opened;
  openedBy_ = self;
  // Cursors tell of another connection's view.
  cursors_ = ListingCursors();
  return ERROR_SUCCESS;
}

// With the depth at 0, an EndBatch that comes later finds no batch and does nothing. handles_ is
// left alone, since handles hold row ids and not anything of the connection.
void SqliteRegistryServices::CloseStore() {
  std::lock_guard lock(mutex_);
  batchDepth_ = 0;
  flushAfterBatch_ = false;
  if (database_ == nullptr) return;
  // A connection inherited through fork is the parent's to close.
  if (openedBy_ != getpid()) database_->Abandon();
  database_.reset();
}

LONG SqliteRegistryServices::CheckStore(const char** place, bool* writable) {
  std::lock_guard lock(mutex_);
  const LONG opened = OpenStore();
  // Set on failure too. The pointer leads into place_, which a later opening assigns again.
  if (place != nullptr) *place = place_.c_str();
  if (writable != nullptr) *writable = opened == ERROR_SUCCESS && !database_->ReadOnly();
  return opened;
}

// Root keys are taken as they are; any other key has its row looked up on each use, since it may
// have been deleted while the handle stayed open. Failures are thrown, so callers run inside
// CatchingStoreFailure.
KeyId SqliteRegistryServices::LiveKey(Database& database, HKEY key) const {
  if (const KeyId root = RootKeyId(key); root != 0) return root;
  const std::optional<KeyId> found = handles_.Find(key);
  if (!found) Fail(ERROR_INVALID_HANDLE);
  if (!KeyExists(database, *found)) Fail(ERROR_KEY_DELETED);
  return *found;
}

KeyId SqliteRegistryServices::FindPath(Database& database, KeyId base, LPCSTR path) const {
  std::vector<std::string_view> names;
  const LONG split = SplitKeyPath(path, names);
  if (split != ERROR_SUCCESS) Fail(split);
  // Goes down one child per name. When the split gives no names, base itself is the result.
  KeyId key = base;
  for (const std::string_view name : names) {
    const std::optional<KeyId> child = FindChildKey(database, key, name);
    if (!child) Fail(ERROR_FILE_NOT_FOUND);
    key = *child;
  }
  return key;
}

void SqliteRegistryServices::OpenHandle(KeyId key, PHKEY result) { *result = handles_.Open(key); }

LONG SqliteRegistryServices::RegCloseKey(HKEY hKey) {
  // Root keys are not in handles_, so closing one succeeds and changes nothing.
  if (RootKeyId(hKey) != 0) return ERROR_SUCCESS;
  if (!handles_.Close(hKey)) return ERROR_INVALID_HANDLE;
  // handles_ has a lock of its own; mutex_ is needed here only for cursors_.
  std::lock_guard lock(mutex_);
  cursors_.Forget(hKey);
  return ERROR_SUCCESS;
}

LONG SqliteRegistryServices::RegFlushKey(HKEY hKey) {
  return WithStore([&](Database& database) {
    {
      // This read only checks the handle. It ends before the checkpoint, because an open read
      // limits how far the log can be folded into the file.
      Transaction reading(database, Transaction::Kind::kRead);
      LiveKey(database, hKey);
      reading.Commit();
    }
    if (database.InBatch()) {
      flushAfterBatch_ = true;
    } else if (!database.InReading()) {
      database.Checkpoint();
    }
    return ERROR_SUCCESS;
  });
}

void SqliteRegistryServices::BeginBatch() {
  std::lock_guard lock(mutex_);
  // The depth goes up even when no transaction begins, so that each BeginBatch still pairs with
  // one EndBatch. A nested call, say from 1 to 2, returns here.
  if (batchDepth_++ > 0 || OpenStore() != ERROR_SUCCESS) return;
  // Inside a reading the calls that write are refused anyway.
  if (database_->InReading()) return;
  // A batch that cannot begin (another process holds the write lock past
  // the busy timeout) leaves each call to commit on its own.
  (void)CatchingStoreFailure([&] {
    database_->BeginBatch();
    return ERROR_SUCCESS;
  });
}

bool SqliteRegistryServices::BeginReading(LONG& error) {
  std::lock_guard lock(mutex_);
  const bool busy = batchDepth_ > 0 || (database_ != nullptr && database_->InReading());
  error = busy ? ERROR_BUSY : OpenStore();
  if (error == ERROR_SUCCESS) {
    error = CatchingStoreFailure([&] {
      database_->BeginReading();
      return ERROR_SUCCESS;
    });
  }
  return error == ERROR_SUCCESS;
}

void SqliteRegistryServices::EndReading() {
  std::lock_guard lock(mutex_);
  // Does nothing when no reading is open, as after CloseStore.
  if (database_ != nullptr && database_->InReading()) database_->EndReading();
}

bool SqliteRegistryServices::BeginWholeBatch(LONG& error) {
  std::lock_guard lock(mutex_);
  const bool reading = database_ != nullptr && database_->InReading();
  error = batchDepth_ > 0 || reading ? ERROR_BUSY : OpenStore();
  if (error == ERROR_SUCCESS) {
    error = CatchingStoreFailure([&] {
      database_->BeginBatch();
      return ERROR_SUCCESS;
    });
  }
  if (error != ERROR_SUCCESS) return false;
  // Set only once the transaction has begun, so a failed call leaves nothing to end. BeginBatch
  // calls made from here on nest inside it.
  batchDepth_ = 1;
  return true;
}

void SqliteRegistryServices::CancelBatch() {
  std::lock_guard lock(mutex_);
  // Drops all levels at once; an EndBatch still to come from an inner level finds 0 and returns
  // success.
  batchDepth_ = 0;
  flushAfterBatch_ = false;
  if (database_ != nullptr && database_->InBatch()) database_->CancelBatch();
}

LONG SqliteRegistryServices::EndBatch() {
  std::lock_guard lock(mutex_);
  // From depth 2, the first call leaves 1 and returns; the second reaches 0 and goes on to commit.
  if (batchDepth_ == 0 || --batchDepth_ > 0) return ERROR_SUCCESS;
  // No transaction is open when BeginBatch could not start one; the calls have then committed one
  // by one.
  if (database_ == nullptr || !database_->InBatch()) return ERROR_SUCCESS;
  return CatchingStoreFailure([&] {
    database_->EndBatch();
    if (flushAfterBatch_) {
      flushAfterBatch_ = false;
      database_->Checkpoint();
    }
    return ERROR_SUCCESS;
  });
}

}  // namespace kelvaron::platform::posix::registry
