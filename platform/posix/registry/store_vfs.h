// The file layer that the store's connections open it through: SQLite's own
// ("unix") with one change, to how a failed unlock of the log's shared
// memory is met.
//
// SQLite takes its locks on the log's -shm file one call at a time and
// ignores the result of an unlock. When one fails (the call gave an error,
// so the lock is still held), its bookkeeping still counts the lock as this
// connection's, and every later lock of that slot in this process meets it
// as another's: each read then retries for ten seconds, each write waits out
// the busy timeout, until the connection is closed. Here a failed unlock is
// tried again at once (an unlock conflicts with nothing, so its failure is
// the call's own and passes); one that keeps failing leaves the
// connection's later lock calls failing at once with an I/O error, so that
// its calls fail with the reason instead of waiting on a lock that nobody
// else holds.
#pragma once

namespace kelvaron::platform::posix::registry {

// How often an unlock is tried before its lock is taken for lost.
inline constexpr int kUnlockAttempts = 4;

// The name to open the store with (sqlite3_open_v2's last argument), made
// known to SQLite on first use; nullptr, SQLite's own layer, when it cannot
// be. Thread-safe.
const char* StoreVfsName() noexcept;

}  // namespace kelvaron::platform::posix::registry
