// Opening, making and deleting keys.
#include <vector>

#include "platform/constants.h"
#include "platform/posix/registry/key_path.h"
#include "platform/posix/registry/key_rows.h"
#include "platform/posix/registry/sqlite_registry_services.h"

namespace kelvaron::platform::posix::registry {

LONG SqliteRegistryServices::RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD /*ulOptions*/,
                                           REGSAM /*samDesired*/, PHKEY phkResult) {
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  const bool samePlace = lpSubKey == nullptr || *lpSubKey == '\0';
  // A root key opened without a path is handed back as it came, without using the store. Another
  // handle with an empty path goes on below and gets a second handle to the same key.
  if (samePlace && RootKeyId(hKey) != 0) {
    *phkResult = hKey;
    return ERROR_SUCCESS;
  }
  return WithStore([&](Database& database) {
    // One read transaction around both lookups, so that they see the same state of the store even
    // while another process writes.
    Transaction reading(database, Transaction::Kind::kRead);
    const KeyId key = FindPath(database, LiveKey(database, hKey), lpSubKey);
    reading.Commit();
    OpenHandle(key, phkResult);
    return ERROR_SUCCESS;
  });
}

LONG SqliteRegistryServices::RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved,
                                             LPSTR lpClass, DWORD /*dwOptions*/,
                                             REGSAM /*samDesired*/,
                                             const SECURITY_ATTRIBUTES* /*lpSecurityAttributes*/,
                                             PHKEY phkResult, DWORD* lpdwDisposition) {
  if (phkResult == nullptr || Reserved != 0) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  std::vector<std::string_view> names;
  // The path is split before the store is used, so a malformed one never takes the write lock.
  const LONG split = SplitKeyPath(lpSubKey, names);
  if (split != ERROR_SUCCESS) return split;
  return WithStore([&](Database& database) {
    // The write lock is held from the first lookup on, so no other process can add the same
    // sub-key between FindChildKey and AddChildKey.
    Transaction writing(database, Transaction::Kind::kWrite);
    KeyId key = LiveKey(database, hKey);
    DWORD disposition = REG_OPENED_EXISTING_KEY;
    // Walks down the path, making what is missing. For "a\b\c" where only a exists, b and c are
    // added under it and the disposition becomes REG_CREATED_NEW_KEY.
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (const std::optional<KeyId> child = FindChildKey(database, key, names[i])) {
        key = *child;
        continue;
      }
      const bool last = i + 1 == names.size();
      // Only the last name gets the caller's class; keys made on the way get an empty one, and a
      // key that already exists keeps its own.
      key = AddChildKey(database, key, names[i], last && lpClass != nullptr ? lpClass : "");
      disposition = REG_CREATED_NEW_KEY;
    }
    writing.Commit();
    // The handle is made after the commit, so a failed commit leaves *phkResult null and no handle
    // to keys that were rolled back.
    OpenHandle(key, phkResult);
    if (lpdwDisposition != nullptr) *lpdwDisposition = disposition;
    return ERROR_SUCCESS;
  });
}

LONG SqliteRegistryServices::RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
  if (lpSubKey == nullptr) return ERROR_INVALID_PARAMETER;
  return WithStore([&](Database& database) {
    // Taking the write lock before the checks keeps another process from adding a sub-key between
    // HasChildKeys and the delete.
    Transaction writing(database, Transaction::Kind::kWrite);
    const KeyId key = FindPath(database, LiveKey(database, hKey), lpSubKey);
    // The root keys stay (their parent is 0); a key with sub-keys is
    // deleted only after them.
    const KeyId parent = ParentKey(database, key);
    // Returning without Commit lets the transaction's destructor roll back and release the lock.
    if (parent == 0 || HasChildKeys(database, key)) return ERROR_ACCESS_DENIED;
    DeleteKeyRow(database, key);
    // Uses the parent read earlier, since ParentKey would give 0 now that the row is gone.
    TouchKey(database, parent);
    writing.Commit();
    return ERROR_SUCCESS;
  });
}

}  // namespace kelvaron::platform::posix::registry
