/*
 * Stands before another registry, refuses certain calls and passes the rest on unchanged. Guarded
 * keys are given by name, but many calls bring only a handle, so opening and making a key note its
 * handle in sets that the later calls consult. RegCloseKey takes the handle out again, as its
 * value may be given to another key. Names are compared exactly, case included, with the sub-key
 * text of the call, so a guarded key is recognised only when that text is its whole name.
 */
#include "tests/registration/guarded_registry.h"

#include "platform/constants.h"

namespace kelvaron::fakes {

// Called only after the inner registry has succeeded, so a refused or failed call leaves
// OpenHandles() as it was.
void GuardedRegistry::Track(LPCSTR subKey, HKEY key) {
  open_.insert(key);
  if (Is(unclosableName, subKey)) unclosable_.insert(key);
}

LONG GuardedRegistry::RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                                    PHKEY phkResult) {
  *phkResult = nullptr;
  // Refused before the inner call, so that no handle is opened which the caller would never
  // receive and could not close.
  if (Is(refusedName, lpSubKey)) return ERROR_ACCESS_DENIED;
  const bool readOnly = Is(readOnlyName, lpSubKey);
  // Either of the two rights is enough to refuse: KEY_READ alone passes, KEY_READ with KEY_WRITE
  // does not, and the caller has to ask again for reading only.
  if (readOnly && (samDesired & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0) {
    return ERROR_ACCESS_DENIED;
  }
  const LONG result = inner_.RegOpenKeyExA(hKey, lpSubKey, ulOptions, samDesired, phkResult);
  if (result != ERROR_SUCCESS) return result;
  Track(lpSubKey, *phkResult);
  // Only an open can give a read-only handle, as RegCreateKeyExA refuses the name altogether.
  if (readOnly) readOnly_.insert(*phkResult);
  return result;
}

LONG GuardedRegistry::RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass,
                                      DWORD dwOptions, REGSAM samDesired,
                                      const SECURITY_ATTRIBUTES* lpSecurityAttributes,
                                      PHKEY phkResult, DWORD* lpdwDisposition) {
  *phkResult = nullptr;
  // The test of the handle refuses children of the read-only key, and would refuse one that exists
  // already, since this call also opens keys. The test of the name refuses the read-only key
  // itself, even where it exists.
  if (readOnly_.count(hKey) != 0 || Is(refusedName, lpSubKey) || Is(readOnlyName, lpSubKey)) {
    return ERROR_ACCESS_DENIED;
  }
  const LONG result =
      inner_.RegCreateKeyExA(hKey, lpSubKey, Reserved, lpClass, dwOptions, samDesired,
                             lpSecurityAttributes, phkResult, lpdwDisposition);
  if (result == ERROR_SUCCESS) Track(lpSubKey, *phkResult);
  return result;
}

LONG GuardedRegistry::RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                                     const BYTE* lpData, DWORD cbData) {
  // Decided here, so it does not depend on whether the inner registry heeds the rights the handle
  // was opened with.
  if (readOnly_.count(hKey) != 0) return ERROR_ACCESS_DENIED;
  return inner_.RegSetValueExA(hKey, lpValueName, Reserved, dwType, lpData, cbData);
}

LONG GuardedRegistry::RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
  // Goes by the key to be deleted, not by its parent's handle. With "Locked" read-only, its
  // sub-key "Child" can still be deleted, but "Locked" cannot.
  if (Is(readOnlyName, lpSubKey)) return ERROR_ACCESS_DENIED;
  return inner_.RegDeleteKeyA(hKey, lpSubKey);
}

LONG GuardedRegistry::RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
  if (readOnly_.count(hKey) != 0) return ERROR_ACCESS_DENIED;
  return inner_.RegDeleteValueA(hKey, lpValueName);
}

LONG GuardedRegistry::RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD* lpcchName,
                                    DWORD* lpReserved, LPSTR lpClass, DWORD* lpcchClass,
                                    FILETIME* lpftLastWriteTime) {
  // Calls that only read pass through without a test, for read-only handles too.
  return inner_.RegEnumKeyExA(hKey, dwIndex, lpName, lpcchName, lpReserved, lpClass, lpcchClass,
                              lpftLastWriteTime);
}

LONG GuardedRegistry::RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName,
                                    DWORD* lpcchValueName, DWORD* lpReserved, DWORD* lpType,
                                    BYTE* lpData, DWORD* lpcbData) {
  return inner_.RegEnumValueA(hKey, dwIndex, lpValueName, lpcchValueName, lpReserved, lpType,
                              lpData, lpcbData);
}

LONG GuardedRegistry::RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, DWORD* lpcchClass,
                                       DWORD* lpReserved, DWORD* lpcSubKeys,
                                       DWORD* lpcbMaxSubKeyLen, DWORD* lpcbMaxClassLen,
                                       DWORD* lpcValues, DWORD* lpcbMaxValueNameLen,
                                       DWORD* lpcbMaxValueLen, DWORD* lpcbSecurityDescriptor,
                                       FILETIME* lpftLastWriteTime) {
  return inner_.RegQueryInfoKeyA(hKey, lpClass, lpcchClass, lpReserved, lpcSubKeys,
                                 lpcbMaxSubKeyLen, lpcbMaxClassLen, lpcValues, lpcbMaxValueNameLen,
                                 lpcbMaxValueLen, lpcbSecurityDescriptor, lpftLastWriteTime);
}

LONG GuardedRegistry::RegCloseKey(HKEY hKey) {
  open_.erase(hKey);
  readOnly_.erase(hKey);
  // The erasure tells whether the handle was marked and clears the mark in one step.
  const bool unclosable = unclosable_.erase(hKey) != 0;
  const LONG result = inner_.RegCloseKey(hKey);
  // The inner close has been made even when failure is reported, so the caller must not close the
  // handle again.
  return unclosable ? ERROR_INVALID_HANDLE : result;
}

LONG GuardedRegistry::RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, DWORD* lpReserved,
                                       DWORD* lpType, BYTE* lpData, DWORD* lpcbData) {
  return inner_.RegQueryValueExA(hKey, lpValueName, lpReserved, lpType, lpData, lpcbData);
}

LONG GuardedRegistry::RegGetValueA(HKEY hkey, LPCSTR lpSubKey, LPCSTR lpValue, DWORD dwFlags,
                                   DWORD* pdwType, void* pvData, DWORD* pcbData) {
  return inner_.RegGetValueA(hkey, lpSubKey, lpValue, dwFlags, pdwType, pvData, pcbData);
}

LONG GuardedRegistry::RegFlushKey(HKEY hKey) { return inner_.RegFlushKey(hKey); }

}  // namespace kelvaron::fakes
