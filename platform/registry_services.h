// The registry: keys in trees under the predefined root keys, each key with
// named values of a type and bytes. The calls bear the platform's names and
// signatures and give the platform's error numbers (ERROR_SUCCESS, or what
// went wrong); the root keys, value types, access rights and flags are in
// platform/constants.h. Needs only the basic types, so that the Windows
// backend can include it beside the Windows headers.
#pragma once

#include "platform/types.h"

namespace kelvaron::platform {

// An open key: a predefined root key, or one that RegOpenKeyExA or
// RegCreateKeyExA gave, valid until RegCloseKey. Inside this namespace it
// hides the system's HKEY, which the system's HKEY_* macros name: Windows
// code that hands those macros to advapi32 itself lives outside it.
using HKEY = void*;
using PHKEY = HKEY*;
// The access asked for when a key is opened.
using REGSAM = DWORD;

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  void* lpSecurityDescriptor;
  BOOL bInheritHandle;
};

// Every name and every string value is 8-bit text in the ANSI code page
// (UTF-8 on Linux); names are compared without regard to case and kept with
// theirs. A sub-key path is names joined by backslashes and must not begin
// with one (ERROR_BAD_PATHNAME). Each call is safe from several threads.
class RegistryServices {
 public:
  virtual ~RegistryServices() = default;

  // A new handle to hKey\lpSubKey in *phkResult (nullptr on failure). With no
  // lpSubKey (nullptr or ""), a root key gives itself back and any other key
  // a new handle to the same key. ERROR_FILE_NOT_FOUND when it is missing.
  virtual LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                             PHKEY phkResult) = 0;
  // Opens hKey\lpSubKey, making it and every missing key on the way; tells
  // REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY in *lpdwDisposition.
  // lpClass, which may be nullptr, is kept only by a key made now.
  virtual LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass,
                               DWORD dwOptions, REGSAM samDesired,
                               const SECURITY_ATTRIBUTES* lpSecurityAttributes, PHKEY phkResult,
                               DWORD* lpdwDisposition) = 0;
  // Sets the value lpValueName (nullptr or "": the key's default value) to
  // cbData bytes of lpData, as given, of type dwType.
  virtual LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                              const BYTE* lpData, DWORD cbData) = 0;
  // Deletes hKey\lpSubKey (lpSubKey "": hKey itself) with its values; a key
  // that still has sub-keys is refused with ERROR_ACCESS_DENIED.
  virtual LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) = 0;
  virtual LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) = 0;

  // The name of the sub-key at dwIndex, in the registry's order, and
  // ERROR_NO_MORE_ITEMS past the last. *lpcchName gives the buffer's size
  // with room for the NUL and gets the name's length without it; a buffer
  // too small gives ERROR_MORE_DATA.
  virtual LONG RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD* lpcchName,
                             DWORD* lpReserved, LPSTR lpClass, DWORD* lpcchClass,
                             FILETIME* lpftLastWriteTime) = 0;
  // The value at dwIndex: its name as in RegEnumKeyExA, its type and its
  // bytes as in RegQueryValueExA.
  virtual LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, DWORD* lpcchValueName,
                             DWORD* lpReserved, DWORD* lpType, BYTE* lpData, DWORD* lpcbData) = 0;
  // Counts and longest lengths (names without their NUL, data in bytes);
  // every out-parameter may be nullptr.
  virtual LONG RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, DWORD* lpcchClass, DWORD* lpReserved,
                                DWORD* lpcSubKeys, DWORD* lpcbMaxSubKeyLen, DWORD* lpcbMaxClassLen,
                                DWORD* lpcValues, DWORD* lpcbMaxValueNameLen,
                                DWORD* lpcbMaxValueLen, DWORD* lpcbSecurityDescriptor,
                                FILETIME* lpftLastWriteTime) = 0;
  // Closing a root key does nothing and succeeds.
  virtual LONG RegCloseKey(HKEY hKey) = 0;

  // The value's type and bytes as stored. With lpData nullptr, *lpcbData gets
  // the size; a buffer too small gives ERROR_MORE_DATA and the size needed.
  virtual LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, DWORD* lpReserved, DWORD* lpType,
                                BYTE* lpData, DWORD* lpcbData) = 0;
  // The value lpValue of hkey\lpSubKey, when its type is among the RRF_RT_*
  // of dwFlags (else ERROR_UNSUPPORTED_TYPE); strings always end in a NUL,
  // and REG_EXPAND_SZ is expanded (as REG_SZ) unless RRF_NOEXPAND.
  virtual LONG RegGetValueA(HKEY hkey, LPCSTR lpSubKey, LPCSTR lpValue, DWORD dwFlags,
                            DWORD* pdwType, void* pvData, DWORD* pcbData) = 0;
  // Makes what was written under the key safe on disk.
  virtual LONG RegFlushKey(HKEY hKey) = 0;

  // Not the platform's: groups the calls made until EndBatch into one change
  // where a store keeps its changes one by one. Our Linux store then commits
  // them together when the batch ends (other processes see them, and a
  // process killed before the end leaves none of them), instead of once per
  // call. The system's registry on Windows writes lazily anyway, so there
  // it does nothing. Batches may nest; only the outermost end commits.
  // EndBatch gives ERROR_SUCCESS, or the error that lost the batch's
  // changes.
  virtual void BeginBatch() {}
  virtual LONG EndBatch() { return 0; }
  // A batch that is one change or none, outside any other batch: true with
  // it begun (ended by EndBatch or CancelBatch), or false with none, and in
  // error why (0 where the store keeps no batches, as on Windows).
  virtual bool BeginWholeBatch(LONG& error) {
    error = 0;
    return false;
  }
  // Ends a whole batch with none of its changes.
  virtual void CancelBatch() {}

  // Not the platform's: one consistent reading of the store, outside any
  // batch. Until EndReading every call of this process's threads reads the
  // store as it stood when the reading began, whatever other processes
  // change meanwhile, and every call that writes fails with
  // ERROR_ACCESS_DENIED. True with the reading begun, or false with none,
  // and in error why (0 where the registry keeps no such reading, as the
  // system's on Windows: there each call reads the registry as it is then).
  virtual bool BeginReading(LONG& error) {
    error = 0;
    return false;
  }
  virtual void EndReading() {}

  // Not the platform's: from now on a store of our own that is not there is
  // not made. Every call then fails with ERROR_FILE_NOT_FOUND, and
  // CheckStore gives that error with the path where the store would be: a
  // command that only reads tells that there is no store, instead of making
  // an empty one. Where the registry has no such store it does nothing.
  virtual void LeaveMissingStoreUnmade() {}

  // Not the platform's either: for messages, the store that a registry of
  // our own keeps its keys in. Opens it when it is not open yet and gives
  // ERROR_SUCCESS or why it cannot be opened; *place (where not nullptr)
  // gets its path, valid until the next call, or nullptr where the registry
  // has no such store (the system's on Windows); *writable whether it takes
  // changes.
  virtual LONG CheckStore(const char** place, bool* writable) {
    if (place != nullptr) *place = nullptr;
    if (writable != nullptr) *writable = true;
    return 0;
  }
};

// A consistent reading of the registry for a scope, where it keeps one.
class ScopedRegistryReading {
 public:
  explicit ScopedRegistryReading(RegistryServices& registry) : registry_(registry) {}
  ~ScopedRegistryReading() {
    if (open_) registry_.EndReading();
  }
  ScopedRegistryReading(const ScopedRegistryReading&) = delete;
  ScopedRegistryReading& operator=(const ScopedRegistryReading&) = delete;

  // False, with error, where the registry keeps readings but cannot begin
  // one; Consistent() then tells whether one was begun.
  bool Begin(LONG& error) {
    open_ = registry_.BeginReading(error);
    return open_ || error == 0;
  }
  bool Consistent() const { return open_; }

 private:
  RegistryServices& registry_;
  bool open_ = false;
};

// A batch of the registry's calls for a scope; End gives its result.
class ScopedRegistryBatch {
 public:
  explicit ScopedRegistryBatch(RegistryServices& registry) : registry_(&registry) {
    registry_->BeginBatch();
  }
  ~ScopedRegistryBatch() { (void)End(); }
  ScopedRegistryBatch(const ScopedRegistryBatch&) = delete;
  ScopedRegistryBatch& operator=(const ScopedRegistryBatch&) = delete;

  LONG End() {
    if (registry_ == nullptr) return 0;
    RegistryServices* registry = registry_;
    registry_ = nullptr;
    return registry->EndBatch();
  }

 private:
  RegistryServices* registry_;
};

}  // namespace kelvaron::platform
