/*
 * Carries each registry call to advapi32 and its results back. Handles are cast, while counts,
 * types and times pass through small holder objects: a holder gives the system a variable of its
 * own type, and its destructor writes the value into the caller's variable as the method returns.
 * Error codes come back as the function result and not through the thread's last error. No key is
 * remembered here, so whoever opens or creates a key must close it.
 */
#include "platform/win32/windows_registry_services.h"

#include <windows.h>

namespace kelvaron::platform {
namespace {

::HKEY System(HKEY key) { return static_cast<::HKEY>(key); }

// A DWORD out-parameter of ours as the system's: nullptr stays nullptr, and
// what the call leaves is copied back when the copy goes.
class SystemDword {
 public:
  // Starts from the caller's value because many of these parameters go both ways: a buffer's size
  // goes in and the length used or needed comes out.
  explicit SystemDword(DWORD* ours) : ours_(ours), value_(ours != nullptr ? *ours : 0) {}
  // Runs after the return expression has been evaluated, so the system has finished with the
  // value. It copies back after a failed call too, which is how the needed size reaches the caller
  // along with ERROR_MORE_DATA.
  ~SystemDword() {
    if (ours_ != nullptr) *ours_ = static_cast<DWORD>(value_);
  }
  // A copy would write to the same variable a second time as it went.
  SystemDword(const SystemDword&) = delete;
  SystemDword& operator=(const SystemDword&) = delete;
  ::DWORD* Get() { return ours_ != nullptr ? &value_ : nullptr; }

 private:
  DWORD* ours_;
  ::DWORD value_;
};

// The same for a FILETIME, which is only written.
class SystemFileTime {
 public:
  explicit SystemFileTime(FILETIME* ours) : ours_(ours) {}
  // The value starts at zero and is written back whatever the result, so a call that fails before
  // setting the time leaves zero in the caller's variable.
  ~SystemFileTime() {
    if (ours_ == nullptr) return;
    ours_->dwLowDateTime = static_cast<DWORD>(value_.dwLowDateTime);
    ours_->dwHighDateTime = static_cast<DWORD>(value_.dwHighDateTime);
  }
  SystemFileTime(const SystemFileTime&) = delete;
  SystemFileTime& operator=(const SystemFileTime&) = delete;
  ::FILETIME* Get() { return ours_ != nullptr ? &value_ : nullptr; }

 private:
  FILETIME* ours_;
  ::FILETIME value_{};
};

LONG Ours(::LONG error) { return static_cast<LONG>(error); }

}  // namespace

LONG WindowsRegistryServices::RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions,
                                            REGSAM samDesired, PHKEY phkResult) {
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  ::HKEY opened = nullptr;
  // The handle starts as nullptr and is handed over whatever the result, so a failed open does not
  // leave an old handle in the caller's variable.
  const ::LONG result = ::RegOpenKeyExA(System(hKey), lpSubKey, ulOptions, samDesired, &opened);
  *phkResult = opened;
  return Ours(result);
}

LONG WindowsRegistryServices::RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved,
                                              LPSTR lpClass, DWORD dwOptions, REGSAM samDesired,
                                              const SECURITY_ATTRIBUTES* lpSecurityAttributes,
                                              PHKEY phkResult, DWORD* lpdwDisposition) {
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  ::SECURITY_ATTRIBUTES attributes{};
  // The structure is rebuilt in the system's type with its own size; the caller's nLength is not
  // read. Without attributes the system gets nullptr and applies its defaults.
  if (lpSecurityAttributes != nullptr) {
    attributes.nLength = sizeof attributes;
    attributes.lpSecurityDescriptor = lpSecurityAttributes->lpSecurityDescriptor;
    attributes.bInheritHandle = lpSecurityAttributes->bInheritHandle;
  }
  ::HKEY created = nullptr;
  SystemDword disposition(lpdwDisposition);
  const ::LONG result = ::RegCreateKeyExA(
      System(hKey), lpSubKey, Reserved, lpClass, dwOptions, samDesired,
      lpSecurityAttributes != nullptr ? &attributes : nullptr, &created, disposition.Get());
  *phkResult = created;
  return Ours(result);
}

// For string types cbData counts the terminating NUL: "ab" as REG_SZ is 3 bytes.
LONG WindowsRegistryServices::RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved,
                                             DWORD dwType, const BYTE* lpData, DWORD cbData) {
  return Ours(::RegSetValueExA(System(hKey), lpValueName, Reserved, dwType, lpData, cbData));
}

// The system refuses to delete a key that still has subkeys, so a tree has to be removed from its
// leaves upward.
LONG WindowsRegistryServices::RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
  return Ours(::RegDeleteKeyA(System(hKey), lpSubKey));
}

LONG WindowsRegistryServices::RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
  return Ours(::RegDeleteValueA(System(hKey), lpValueName));
}

LONG WindowsRegistryServices::RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName,
                                            DWORD* lpcchName, DWORD* lpReserved, LPSTR lpClass,
                                            DWORD* lpcchClass, FILETIME* lpftLastWriteTime) {
  // The system reads through these without checking them.
  if (lpName == nullptr || lpcchName == nullptr) return ERROR_INVALID_PARAMETER;
  // In, the buffer's size with room for the NUL; out, the length without it. A subkey "Run" needs
  // at least 4 and gives back 3, so a loop must set the size again before each call.
  SystemDword name(lpcchName);
  SystemDword reserved(lpReserved);
  SystemDword className(lpcchClass);
  SystemFileTime written(lpftLastWriteTime);
  return Ours(::RegEnumKeyExA(System(hKey), dwIndex, lpName, name.Get(), reserved.Get(), lpClass,
                              className.Get(), written.Get()));
}

LONG WindowsRegistryServices::RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName,
                                            DWORD* lpcchValueName, DWORD* lpReserved, DWORD* lpType,
                                            BYTE* lpData, DWORD* lpcbData) {
  // The name's size counts characters and follows the same rule as for subkeys, while the data's
  // size counts bytes, including any NUL stored with a string.
  SystemDword name(lpcchValueName);
  SystemDword reserved(lpReserved);
  SystemDword type(lpType);
  SystemDword size(lpcbData);
  return Ours(::RegEnumValueA(System(hKey), dwIndex, lpValueName, name.Get(), reserved.Get(),
                              type.Get(), lpData, size.Get()));
}

LONG WindowsRegistryServices::RegQueryInfoKeyA(
    HKEY hKey, LPSTR lpClass, DWORD* lpcchClass, DWORD* lpReserved, DWORD* lpcSubKeys,
    DWORD* lpcbMaxSubKeyLen, DWORD* lpcbMaxClassLen, DWORD* lpcValues, DWORD* lpcbMaxValueNameLen,
    DWORD* lpcbMaxValueLen, DWORD* lpcbSecurityDescriptor, FILETIME* lpftLastWriteTime) {
  SystemDword className(lpcchClass);
  SystemDword reserved(lpReserved);
  SystemDword subKeys(lpcSubKeys);
  // The longest name lengths leave out the NUL: a result of 5 calls for a buffer of 6.
  SystemDword longestSubKey(lpcbMaxSubKeyLen);
  SystemDword longestClass(lpcbMaxClassLen);
  SystemDword values(lpcValues);
  SystemDword longestValueName(lpcbMaxValueNameLen);
  SystemDword longestValue(lpcbMaxValueLen);
  SystemDword security(lpcbSecurityDescriptor);
  SystemFileTime written(lpftLastWriteTime);
  return Ours(::RegQueryInfoKeyA(System(hKey), lpClass, className.Get(), reserved.Get(),
                                 subKeys.Get(), longestSubKey.Get(), longestClass.Get(),
                                 values.Get(), longestValueName.Get(), longestValue.Get(),
                                 security.Get(), written.Get()));
}

LONG WindowsRegistryServices::RegCloseKey(HKEY hKey) { return Ours(::RegCloseKey(System(hKey))); }

// With a null lpData and a size pointer, the call succeeds and gives only the size needed. A
// string comes back as stored, perhaps without a NUL.
LONG WindowsRegistryServices::RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, DWORD* lpReserved,
                                               DWORD* lpType, BYTE* lpData, DWORD* lpcbData) {
  SystemDword reserved(lpReserved);
  SystemDword type(lpType);
  SystemDword size(lpcbData);
  return Ours(::RegQueryValueExA(System(hKey), lpValueName, reserved.Get(), type.Get(), lpData,
                                 size.Get()));
}

// Unlike RegQueryValueExA, this checks the value's type against dwFlags and adds a missing NUL to
// string data.
LONG WindowsRegistryServices::RegGetValueA(HKEY hkey, LPCSTR lpSubKey, LPCSTR lpValue,
                                           DWORD dwFlags, DWORD* pdwType, void* pvData,
                                           DWORD* pcbData) {
  SystemDword type(pdwType);
  SystemDword size(pcbData);
  return Ours(
      ::RegGetValueA(System(hkey), lpSubKey, lpValue, dwFlags, type.Get(), pvData, size.Get()));
}

LONG WindowsRegistryServices::RegFlushKey(HKEY hKey) { return Ours(::RegFlushKey(System(hKey))); }

}  // namespace kelvaron::platform
