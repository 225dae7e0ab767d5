// The registry in force, with a few keys guarded as the system's registry
// may guard them: one that opens for reading only (its values cannot be
// written nor sub-keys made in it), one that can be neither opened nor made,
// and one whose handles fail to close (they are closed all the same, so
// that nothing leaks). It keeps no batches: each call reaches the registry
// within at once, as on Windows.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/registry_services.h"
#include "tests/fakes/forwarding_registry.h"

namespace kelvaron::fakes {

using namespace kelvaron::platform;

class GuardedRegistry final : public ForwardingRegistry {
 public:
  explicit GuardedRegistry(RegistryServices& inner) : ForwardingRegistry(inner, false) {}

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
  LONG RegCloseKey(HKEY hKey) override;

  // Handles open now; 0 once every key opened through it is closed.
  int OpenHandles() const { return static_cast<int>(open_.size()); }

 private:
  bool Is(const std::string& name, LPCSTR subKey) const {
    return !name.empty() && subKey != nullptr && name == subKey;
  }
  void Track(LPCSTR subKey, HKEY key);

  std::set<HKEY> readOnly_;
  std::set<HKEY> unclosable_;
  std::set<HKEY> open_;
};

}  // namespace kelvaron::fakes
