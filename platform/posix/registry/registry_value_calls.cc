// Setting, reading and deleting values.
#include <cstdlib>
#include <string_view>

#include "platform/constants.h"
#include "platform/posix/registry/buffer_copy.h"
#include "platform/posix/registry/get_value_rules.h"
#include "platform/posix/registry/key_path.h"
#include "platform/posix/registry/sqlite_registry_services.h"
#include "platform/posix/registry/value_rows.h"

namespace kelvaron::platform::posix::registry {
namespace {

// nullptr names the default value, as "" does.
std::string_view ValueName(LPCSTR name) { return name != nullptr ? name : ""; }

// Gives const char*, where std::getenv gives char*, so that it can be handed to ShapeGottenValue
// as its lookup. An unset variable gives null.
const char* EnvironmentVariable(const char* name) { return std::getenv(name); }

}  // namespace

LONG SqliteRegistryServices::RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD /*Reserved*/,
                                            DWORD dwType, const BYTE* lpData, DWORD cbData) {
  const std::string_view name = ValueName(lpValueName);
  if (name.size() > kMaxValueNameBytes) return ERROR_INVALID_PARAMETER;
  // A null lpData is accepted only with a size of 0, so no bytes are ever read through it.
  if (lpData == nullptr && cbData != 0) return ERROR_NOACCESS;
  return WithStore([&](Database& database) {
    // The write transaction begins before LiveKey looks for the key, so the key cannot be deleted
    // by another process between that check and the write.
    Transaction writing(database, Transaction::Kind::kWrite);
    SetValue(database, LiveKey(database, hKey), name, dwType, lpData, cbData);
    writing.Commit();
    return ERROR_SUCCESS;
  });
}

LONG SqliteRegistryServices::RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
  return WithStore([&](Database& database) {
    Transaction writing(database, Transaction::Kind::kWrite);
    // When there was no such value the transaction is left without a Commit, as nothing has
    // changed.
    if (!RemoveValue(database, LiveKey(database, hKey), ValueName(lpValueName))) {
      return ERROR_FILE_NOT_FOUND;
    }
    writing.Commit();
    return ERROR_SUCCESS;
  });
}

LONG SqliteRegistryServices::RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, DWORD* lpReserved,
                                              DWORD* lpType, BYTE* lpData, DWORD* lpcbData) {
  if (lpReserved != nullptr || (lpData != nullptr && lpcbData == nullptr)) {
    return ERROR_INVALID_PARAMETER;
  }
  return WithStore([&](Database& database) {
    Transaction reading(database, Transaction::Kind::kRead);
    const std::optional<ValueRow> value =
        FindValue(database, LiveKey(database, hKey), ValueName(lpValueName));
    reading.Commit();
    if (!value) return ERROR_FILE_NOT_FOUND;
    // Set before the data is copied, so the caller learns the type even if CopyData then reports a
    // failure.
    if (lpType != nullptr) *lpType = value->type;
    return CopyData(value->data, lpData, lpcbData);
  });
}

LONG SqliteRegistryServices::RegGetValueA(HKEY hkey, LPCSTR lpSubKey, LPCSTR lpValue, DWORD dwFlags,
                                          DWORD* pdwType, void* pvData, DWORD* pcbData) {
  if (pvData != nullptr && pcbData == nullptr) return ERROR_INVALID_PARAMETER;
  if (const LONG checked = CheckGetValueFlags(dwFlags); checked != ERROR_SUCCESS) return checked;
  // Remembers the caller's room now, because CopyData gets pcbData and may change what it points
  // to. For a buffer of 4 bytes and a value of 10, the clearing at the end must still cover 4
  // bytes and not 10.
  const DWORD room = pcbData != nullptr ? *pcbData : 0;
  const LONG result = WithStore([&](Database& database) {
    Transaction reading(database, Transaction::Kind::kRead);
    // The handle is resolved first and the path is walked from there. Either step leaves by a
    // throw, which WithStore turns into the error number.
    const KeyId key = FindPath(database, LiveKey(database, hkey), lpSubKey);
    std::optional<ValueRow> value = FindValue(database, key, ValueName(lpValue));
    reading.Commit();
    if (!value) return ERROR_FILE_NOT_FOUND;
    DWORD type = value->type;
    // Works on a local type and on this call's own copy of the row, so whatever it changes reaches
    // the caller but not the store. Nothing is written to the caller until it has succeeded.
    const LONG shaped = ShapeGottenValue(dwFlags, type, value->data, EnvironmentVariable);
    if (shaped != ERROR_SUCCESS) return shaped;
    if (pdwType != nullptr) *pdwType = type;
    return CopyData(value->data, pvData, pcbData);
  });
  // Stands outside WithStore so that it also covers a store that could not be opened and failures
  // that were thrown inside, not just those returned by the work itself.
  if (result != ERROR_SUCCESS && (dwFlags & RRF_ZEROONFAILURE) != 0 && pvData != nullptr) {
    std::memset(pvData, 0, room);
  }
  return result;
}

}  // namespace kelvaron::platform::posix::registry
