// A registry with the two views of a 64-bit Windows, over any registry. In
// the 32-bit view a key under HKEY_LOCAL_MACHINE\SOFTWARE lies under
// HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node of the registry within, and a
// class key under HKEY_CLASSES_ROOT\CLSID under
// HKEY_CLASSES_ROOT\Wow6432Node\CLSID; every other key is the same in both.
// A key opened without a view flag is in the view of the key it is opened
// from, and from a root key in the view that ownView names. The view flags
// are not passed on, so that the registry within (the system's too) sees
// the one key that the view names. A module of either bitness thus reads
// the other's keys through it as it would on Windows.
//
// The calls on the keys of one view can be made to fail: the reads of
// their values, or the changes of their values, each with an error of the
// test's choice. Needs only the basic types, so that Windows tests can
// include it beside the Windows headers.
#pragma once

#include <map>

#include "platform/registry_services.h"
#include "tests/fakes/forwarding_registry.h"

namespace kelvaron::fakes {

using namespace kelvaron::platform;

// Where the 32-bit view keeps its class keys, under HKEY_CLASSES_ROOT.
inline constexpr char kOtherViewClasses[] = "Wow6432Node\\CLSID";

enum class RegistryView { k64, k32 };

class TwoViewRegistry final : public ForwardingRegistry {
 public:
  explicit TwoViewRegistry(RegistryServices& inner, RegistryView ownView = RegistryView::k64)
      : ForwardingRegistry(inner), ownView_(ownView) {}

  // 0: the call goes through; otherwise the error that it gives.
  struct Faults {
    LONG read = 0;    // RegQueryValueExA and RegGetValueA
    LONG change = 0;  // RegSetValueExA and RegDeleteValueA
  };
  Faults faults64;
  Faults faults32;

  LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                     PHKEY phkResult) override;
  LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                       REGSAM samDesired, const SECURITY_ATTRIBUTES* lpSecurityAttributes,
                       PHKEY phkResult, DWORD* lpdwDisposition) override;
  LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                      const BYTE* lpData, DWORD cbData) override;
  LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) override;
  LONG RegCloseKey(HKEY hKey) override;
  LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, DWORD* lpReserved, DWORD* lpType,
                        BYTE* lpData, DWORD* lpcbData) override;
  LONG RegGetValueA(HKEY hkey, LPCSTR lpSubKey, LPCSTR lpValue, DWORD dwFlags, DWORD* pdwType,
                    void* pvData, DWORD* pcbData) override;

 private:
  // The view of a key opened from parent with access: the flag's, or the
  // parent's, or for a root key without a flag ownView_.
  RegistryView ViewOf(HKEY parent, REGSAM access) const;
  Faults& FaultsOf(HKEY key);
  void Track(LONG result, HKEY parent, HKEY opened, RegistryView view);

  RegistryView ownView_;
  std::map<HKEY, RegistryView> views_;
};

}  // namespace kelvaron::fakes
