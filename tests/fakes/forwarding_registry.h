// A registry that passes every call on to another, for fakes that change a
// few of them. Made without batches it keeps neither batches nor readings,
// as the system's registry on Windows: the other registry is then called
// one call at a time.
#pragma once

#include "platform/registry_services.h"

namespace kelvaron::fakes {

class ForwardingRegistry : public platform::RegistryServices {
 public:
  using HKEY = platform::HKEY;
  using LONG = platform::LONG;
  using DWORD = platform::DWORD;
  using LPCSTR = platform::LPCSTR;
  using LPSTR = platform::LPSTR;

  explicit ForwardingRegistry(RegistryServices& inner, bool batches = true)
      : inner_(inner), batches_(batches) {}

  LONG RegOpenKeyExA(HKEY k, LPCSTR s, DWORD o, platform::REGSAM r, platform::PHKEY p) override {
    return inner_.RegOpenKeyExA(k, s, o, r, p);
  }
  LONG RegCreateKeyExA(HKEY k, LPCSTR s, DWORD r, LPSTR c, DWORD o, platform::REGSAM m,
                       const platform::SECURITY_ATTRIBUTES* a, platform::PHKEY p,
                       DWORD* d) override {
    return inner_.RegCreateKeyExA(k, s, r, c, o, m, a, p, d);
  }
  LONG RegSetValueExA(HKEY k, LPCSTR n, DWORD r, DWORD t, const platform::BYTE* d,
                      DWORD c) override {
    return inner_.RegSetValueExA(k, n, r, t, d, c);
  }
  LONG RegDeleteKeyA(HKEY k, LPCSTR s) override { return inner_.RegDeleteKeyA(k, s); }
  LONG RegDeleteValueA(HKEY k, LPCSTR n) override { return inner_.RegDeleteValueA(k, n); }
  LONG RegEnumKeyExA(HKEY k, DWORD i, LPSTR n, DWORD* s, DWORD* r, LPSTR c, DWORD* cs,
                     platform::FILETIME* t) override {
    return inner_.RegEnumKeyExA(k, i, n, s, r, c, cs, t);
  }
  LONG RegEnumValueA(HKEY k, DWORD i, LPSTR n, DWORD* s, DWORD* r, DWORD* t, platform::BYTE* d,
                     DWORD* c) override {
    return inner_.RegEnumValueA(k, i, n, s, r, t, d, c);
  }
  LONG RegQueryInfoKeyA(HKEY k, LPSTR c, DWORD* cc, DWORD* r, DWORD* sk, DWORD* msk, DWORD* mc,
                        DWORD* v, DWORD* mvn, DWORD* mv, DWORD* sd,
                        platform::FILETIME* t) override {
    return inner_.RegQueryInfoKeyA(k, c, cc, r, sk, msk, mc, v, mvn, mv, sd, t);
  }
  LONG RegCloseKey(HKEY k) override { return inner_.RegCloseKey(k); }
  LONG RegQueryValueExA(HKEY k, LPCSTR n, DWORD* r, DWORD* t, platform::BYTE* d,
                        DWORD* c) override {
    return inner_.RegQueryValueExA(k, n, r, t, d, c);
  }
  LONG RegGetValueA(HKEY k, LPCSTR s, LPCSTR v, DWORD f, DWORD* t, void* d, DWORD* c) override {
    return inner_.RegGetValueA(k, s, v, f, t, d, c);
  }
  LONG RegFlushKey(HKEY k) override { return inner_.RegFlushKey(k); }
  void BeginBatch() override {
    if (batches_) inner_.BeginBatch();
  }
  LONG EndBatch() override { return batches_ ? inner_.EndBatch() : 0; }
  bool BeginWholeBatch(LONG& error) override {
    if (batches_) return inner_.BeginWholeBatch(error);
    error = 0;
    return false;
  }
  void CancelBatch() override {
    if (batches_) inner_.CancelBatch();
  }
  bool BeginReading(LONG& error) override {
    if (batches_) return inner_.BeginReading(error);
    error = 0;
    return false;
  }
  void EndReading() override {
    if (batches_) inner_.EndReading();
  }
  void LeaveMissingStoreUnmade() override { inner_.LeaveMissingStoreUnmade(); }
  LONG CheckStore(const char** place, bool* writable) override {
    return inner_.CheckStore(place, writable);
  }

 protected:
  RegistryServices& inner_;

 private:
  bool batches_;
};

}  // namespace kelvaron::fakes
