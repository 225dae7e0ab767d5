// The registry in force, with a few keys guarded as the system's registry
// may guard them: one that opens for reading only (its values cannot be
// written nor sub-keys made in it), one that can be neither opened nor made,
// and one whose handles fail to close (they are closed all the same, so
// that nothing leaks).
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/registry_services.h"

namespace kelvaron::fakes {

using namespace kelvaron::platform;

class GuardedRegistry final : public RegistryServices {
 public:
  explicit GuardedRegistry(RegistryServices& inner) : inner_(inner) {}

  std::string readOnlyName;
  std::string refusedName;
  std::string unclosableName;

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

  // Handles open now; 0 once every key opened through it is closed.
  int OpenHandles() const { return static_cast<int>(open_.size()); }

 private:
  bool Is(const std::string& name, LPCSTR subKey) const {
    return !name.empty() && subKey != nullptr && name == subKey;
  }
  void Track(LPCSTR subKey, HKEY key);

  RegistryServices& inner_;
  std::set<HKEY> readOnly_;
  std::set<HKEY> unclosable_;
  std::set<HKEY> open_;
};

}  // namespace kelvaron::fakes
