// A registry of two views over the one in force, as 64-bit Windows keeps
// the classes: a key opened under HKEY_CLASSES_ROOT\CLSID with the flag of
// the 32-bit view is the one under Wow6432Node\CLSID; every other call, and
// every key opened without that flag, is the registry's own. A 64-bit
// module reads the other bitness's class keys through it as it would on
// Windows.
#pragma once

#include <string>

#include "platform/registry_services.h"
#include "platform/services.h"

namespace kelvaron::fakes {

using namespace kelvaron::platform;

// Where the 32-bit view keeps its class keys, under HKEY_CLASSES_ROOT.
inline constexpr char kOtherViewClasses[] = "Wow6432Node\\CLSID";

class TwoViewRegistry final : public RegistryServices {
 public:
  explicit TwoViewRegistry(RegistryServices& inner = *SystemServices().registry) : inner_(inner) {}

  LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                     PHKEY phkResult) override {
    const std::string path = InView(hKey, lpSubKey, samDesired);
    return inner_.RegOpenKeyExA(hKey, path.c_str(), ulOptions, samDesired, phkResult);
  }
  LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                       REGSAM samDesired, const SECURITY_ATTRIBUTES* lpSecurityAttributes,
                       PHKEY phkResult, DWORD* lpdwDisposition) override {
    const std::string path = InView(hKey, lpSubKey, samDesired);
    return inner_.RegCreateKeyExA(hKey, path.c_str(), Reserved, lpClass, dwOptions, samDesired,
                                  lpSecurityAttributes, phkResult, lpdwDisposition);
  }
  LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                      const BYTE* lpData, DWORD cbData) override {
    return inner_.RegSetValueExA(hKey, lpValueName, Reserved, dwType, lpData, cbData);
  }
  LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) override {
    return inner_.RegDeleteKeyA(hKey, lpSubKey);
  }
  LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) override {
    return inner_.RegDeleteValueA(hKey, lpValueName);
  }
  LONG RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD* lpcchName, DWORD* lpReserved,
                     LPSTR lpClass, DWORD* lpcchClass, FILETIME* lpftLastWriteTime) override {
    return inner_.RegEnumKeyExA(hKey, dwIndex, lpName, lpcchName, lpReserved, lpClass, lpcchClass,
                                lpftLastWriteTime);
  }
  LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, DWORD* lpcchValueName,
                     DWORD* lpReserved, DWORD* lpType, BYTE* lpData, DWORD* lpcbData) override {
    return inner_.RegEnumValueA(hKey, dwIndex, lpValueName, lpcchValueName, lpReserved, lpType,
                                lpData, lpcbData);
  }
  LONG RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, DWORD* lpcchClass, DWORD* lpReserved,
                        DWORD* lpcSubKeys, DWORD* lpcbMaxSubKeyLen, DWORD* lpcbMaxClassLen,
                        DWORD* lpcValues, DWORD* lpcbMaxValueNameLen, DWORD* lpcbMaxValueLen,
                        DWORD* lpcbSecurityDescriptor, FILETIME* lpftLastWriteTime) override {
    return inner_.RegQueryInfoKeyA(
        hKey, lpClass, lpcchClass, lpReserved, lpcSubKeys, lpcbMaxSubKeyLen, lpcbMaxClassLen,
        lpcValues, lpcbMaxValueNameLen, lpcbMaxValueLen, lpcbSecurityDescriptor, lpftLastWriteTime);
  }
  LONG RegCloseKey(HKEY hKey) override { return inner_.RegCloseKey(hKey); }
  LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, DWORD* lpReserved, DWORD* lpType,
                        BYTE* lpData, DWORD* lpcbData) override {
    return inner_.RegQueryValueExA(hKey, lpValueName, lpReserved, lpType, lpData, lpcbData);
  }
  LONG RegGetValueA(HKEY hkey, LPCSTR lpSubKey, LPCSTR lpValue, DWORD dwFlags, DWORD* pdwType,
                    void* pvData, DWORD* pcbData) override {
    return inner_.RegGetValueA(hkey, lpSubKey, lpValue, dwFlags, pdwType, pvData, pcbData);
  }
  LONG RegFlushKey(HKEY hKey) override { return inner_.RegFlushKey(hKey); }
  void BeginBatch() override { inner_.BeginBatch(); }
  LONG EndBatch() override { return inner_.EndBatch(); }

 private:
  // subKey of hKey as the view that access names reaches it.
  static std::string InView(HKEY hKey, LPCSTR subKey, REGSAM access);

  RegistryServices& inner_;
};

}  // namespace kelvaron::fakes
