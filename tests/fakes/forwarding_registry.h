// A registry that gives every call of the platform's to another one, for
// fakes that change a few of them: each overrides only what it changes. The
// calls that are not the platform's (batches, CheckStore) keep their
// defaults unless a fake forwards them too. Needs only the basic types, so
// that Windows tests can include it beside the Windows headers.
#pragma once

#include "platform/registry_services.h"

namespace kelvaron::fakes {

using namespace kelvaron::platform;

class ForwardingRegistry : public RegistryServices {
 public:
  explicit ForwardingRegistry(RegistryServices& inner) : inner_(inner) {}

  LONG RegOpenKeyExA(HKEY k, LPCSTR s, DWORD o, REGSAM r, PHKEY p) override {
    return inner_.RegOpenKeyExA(k, s, o, r, p);
  }
  LONG RegCreateKeyExA(HKEY k, LPCSTR s, DWORD r, LPSTR c, DWORD o, REGSAM m,
                       const SECURITY_ATTRIBUTES* a, PHKEY p, DWORD* d) override {
    return inner_.RegCreateKeyExA(k, s, r, c, o, m, a, p, d);
  }
  LONG RegSetValueExA(HKEY k, LPCSTR n, DWORD r, DWORD t, const BYTE* d, DWORD c) override {
    return inner_.RegSetValueExA(k, n, r, t, d, c);
  }
  LONG RegDeleteKeyA(HKEY k, LPCSTR s) override { return inner_.RegDeleteKeyA(k, s); }
  LONG RegDeleteValueA(HKEY k, LPCSTR n) override { return inner_.RegDeleteValueA(k, n); }
  LONG RegEnumKeyExA(HKEY k, DWORD i, LPSTR n, DWORD* s, DWORD* r, LPSTR c, DWORD* cs,
                     FILETIME* t) override {
    return inner_.RegEnumKeyExA(k, i, n, s, r, c, cs, t);
  }
  LONG RegEnumValueA(HKEY k, DWORD i, LPSTR n, DWORD* s, DWORD* r, DWORD* t, BYTE* d,
                     DWORD* c) override {
    return inner_.RegEnumValueA(k, i, n, s, r, t, d, c);
  }
  LONG RegQueryInfoKeyA(HKEY k, LPSTR c, DWORD* cc, DWORD* r, DWORD* sk, DWORD* msk, DWORD* mc,
                        DWORD* v, DWORD* mvn, DWORD* mv, DWORD* sd, FILETIME* t) override {
    return inner_.RegQueryInfoKeyA(k, c, cc, r, sk, msk, mc, v, mvn, mv, sd, t);
  }
  LONG RegCloseKey(HKEY k) override { return inner_.RegCloseKey(k); }
  LONG RegQueryValueExA(HKEY k, LPCSTR n, DWORD* r, DWORD* t, BYTE* d, DWORD* c) override {
    return inner_.RegQueryValueExA(k, n, r, t, d, c);
  }
  LONG RegGetValueA(HKEY k, LPCSTR s, LPCSTR v, DWORD f, DWORD* t, void* d, DWORD* c) override {
    return inner_.RegGetValueA(k, s, v, f, t, d, c);
  }
  LONG RegFlushKey(HKEY k) override { return inner_.RegFlushKey(k); }

 protected:
  RegistryServices& inner_;
};

}  // namespace kelvaron::fakes
