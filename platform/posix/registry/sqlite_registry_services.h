// The registry on Linux: one SQLite database (store_location.h) holding the
// trees of HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE,
// HKEY_USERS and HKEY_CURRENT_CONFIG, each a tree of its own (on Windows
// HKEY_CLASSES_ROOT is a view of two others; here it is kept apart).
// HKEY_PERFORMANCE_DATA and HKEY_DYN_DATA name no key (ERROR_INVALID_HANDLE).
//
// Every call that changes the store commits before it returns, so a process
// killed at any moment loses nothing that a returned call wrote, and the
// file is never left half-written. Several processes may use one store at
// once: a write waits up to Database::kBusyTimeoutMilliseconds for another
// to end (then ERROR_BUSY). The store is opened on first use; while it
// cannot be opened every call fails with the reason (ERROR_REGISTRY_IO_FAILED,
// ERROR_ACCESS_DENIED, ERROR_REGISTRY_CORRUPT for a file that is no store,
// ERROR_UNKNOWN_REVISION for a store of a later schema) and the next call
// tries again. A store that this user may read but not write is opened for
// reading (database.h): the calls that read work, those that write give
// ERROR_ACCESS_DENIED. Every access right is granted; REG_OPTION_VOLATILE
// keys last like any other.
#pragma once

#include <sys/types.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/posix/registry/database.h"
#include "platform/posix/registry/listing_cursors.h"
#include "platform/posix/registry/registry_handles.h"
#include "platform/posix/registry/schema.h"
#include "platform/posix/registry/store_failure.h"
#include "platform/registry_services.h"

namespace kelvaron::platform::posix::registry {

class SqliteRegistryServices : public RegistryServices {
 public:
  // The store at the place that store_location.h tells, found on first use.
  SqliteRegistryServices() = default;
  // The store in the file at path, or ":memory:" for a private one.
  explicit SqliteRegistryServices(std::string path) : path_(std::move(path)) {}

  LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                     PHKEY phkResult) override;
  LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                       REGSAM samDesired, const SECURITY_ATTRIBUTES* lpSecurityAttributes,
                       PHKEY phkResult, DWORD* lpdwDisposition) override;
  LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                      const BYTE* lpData, DWORD cbData) override;
  LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) override;
  LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) override;
  LONG RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD* lpcchName, DWORD* lpReserved,
                     LPSTR lpClass, DWORD* lpcchClass, FILETIME* lpftLastWriteTime) override;
  LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, DWORD* lpcchValueName,
                     DWORD* lpReserved, DWORD* lpType, BYTE* lpData, DWORD* lpcbData) override;
  LONG RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, DWORD* lpcchClass, DWORD* lpReserved,
                        DWORD* lpcSubKeys, DWORD* lpcbMaxSubKeyLen, DWORD* lpcbMaxClassLen,
                        DWORD* lpcValues, DWORD* lpcbMaxValueNameLen, DWORD* lpcbMaxValueLen,
                        DWORD* lpcbSecurityDescriptor, FILETIME* lpftLastWriteTime) override;
  LONG RegCloseKey(HKEY hKey) override;
  LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, DWORD* lpReserved, DWORD* lpType,
                        BYTE* lpData, DWORD* lpcbData) override;
  LONG RegGetValueA(HKEY hkey, LPCSTR lpSubKey, LPCSTR lpValue, DWORD dwFlags, DWORD* pdwType,
                    void* pvData, DWORD* pcbData) override;
  LONG RegFlushKey(HKEY hKey) override;
  // While a batch is open, every call of this process's threads joins it; a
  // flush asked for meanwhile is made when the batch ends.
  void BeginBatch() override;
  LONG EndBatch() override;
  // Fails with the reason the store's transaction could not begin
  // (ERROR_BUSY also inside another batch).
  bool BeginWholeBatch(LONG& error) override;
  void CancelBatch() override;
  // One read transaction until EndReading (ERROR_BUSY inside a batch or
  // another reading). A reading keeps the store's log from being folded
  // into its file past the reading's moment; it does not hold up writers.
  bool BeginReading(LONG& error) override;
  void EndReading() override;
  // The path of the store's file (or ":memory:"); empty when there is no
  // home folder to find it by.
  LONG CheckStore(const char** place, bool* writable) override;

  // Closes this process's connection to the store, so that SQLite folds the
  // store's log into its file and removes it when no other connection is
  // open; else the next process to open the store reads the whole log
  // again. A batch or reading still open ends unfinished (a batch's changes
  // are not kept, as when the process dies). Key handles stay valid: the
  // next call opens the store again.
  void CloseStore();

  // Keys open now, for tests that check that every handle was closed.
  std::size_t OpenKeyCount() const { return handles_.Size(); }

 private:
  // Runs work(database), which gives a LONG, under the lock with the store
  // open; gives the store's error when it cannot be opened.
  template <typename Work>
  LONG WithStore(Work work) {
    std::lock_guard lock(mutex_);
    const LONG opened = OpenStore();
    if (opened != ERROR_SUCCESS) return opened;
    return CatchingStoreFailure([&] { return work(*database_); });
  }
  LONG OpenStore();

  // The key behind a handle; ERROR_INVALID_HANDLE for none, ERROR_KEY_DELETED
  // for one whose key has gone.
  KeyId LiveKey(Database& database, HKEY key) const;
  // The key at path under base, or ERROR_FILE_NOT_FOUND.
  KeyId FindPath(Database& database, KeyId base, LPCSTR path) const;
  // A handle for key into *result.
  void OpenHandle(KeyId key, PHKEY result);

  std::mutex mutex_;
  std::optional<std::string> path_;
  // The path that the last opening tried.
  std::string place_;
  std::unique_ptr<Database> database_;
  int batchDepth_ = 0;
  bool flushAfterBatch_ = false;
  pid_t openedBy_ = 0;
  RegistryHandles handles_;
  ListingCursors cursors_;  // under mutex_
};

}  // namespace kelvaron::platform::posix::registry
