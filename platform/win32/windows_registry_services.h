// The registry of Windows: each call goes to advapi32 as it is. Our types and
// the system's have the same layout but are distinct C++ types (unsigned int
// against unsigned long), so values are copied across at each call.
#pragma once

#include "platform/registry_services.h"

namespace kelvaron::platform {

class WindowsRegistryServices final : public RegistryServices {
 public:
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
};

}  // namespace kelvaron::platform
