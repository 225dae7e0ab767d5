/*
 * Gives one underlying registry two views by rewriting paths and remembering handles. Opening or
 * creating a key first settles its view, then rewrites the sub-key if that view is the 32-bit one,
 * calls the registry within without the view flags, and records the new handle's view. Later calls
 * on that handle look the record up, both to pass the view on to keys opened from it and to pick
 * which view's faults apply. Closing the handle drops the record.
 */
#include "tests/fakes/two_view_registry.h"

#include <string>

#include "platform/constants.h"

namespace kelvaron::fakes {

namespace {

constexpr REGSAM kViewFlags = KEY_WOW64_64KEY | KEY_WOW64_32KEY;

// Where a root key's keys that the 32-bit view keeps apart lie, and where
// that view keeps them.
struct Redirection {
  HKEY root;
  const char* below;
  const char* in32;
};
// The roots differ, so at most one entry can apply to a parent. Only root keys are listed: a key
// opened from one already lies in its redirected place, so paths relative to it need no rewriting.
const Redirection kRedirections[] = {
    {HKEY_LOCAL_MACHINE, "SOFTWARE", "SOFTWARE\\WOW6432Node"},
    {HKEY_CLASSES_ROOT, "CLSID", kOtherViewClasses},
};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The length of start when path is start or a key below it, case aside;
// 0 otherwise.
std::size_t LengthBelow(const std::string& path, const std::string& start) {
  const std::size_t length = start.size();
  // The match must end at a whole key name: for the start SOFTWARE, "Software\Foo" gives 8, but
  // "SOFTWAREX" gives 0 because its ninth character is no backslash.
  if (path.size() < length || (path.size() > length && path[length] != '\\')) return 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (Upper(path[i]) != Upper(start[i])) return 0;
  }
  return length;
}

// subKey of parent as the registry within names it in view.
std::string PathIn(RegistryView view, HKEY parent, LPCSTR subKey) {
  std::string path = subKey != nullptr ? subKey : "";
  if (view != RegistryView::k32) return path;
  for (const Redirection& redirection : kRedirections) {
    if (parent != redirection.root) continue;
    const std::size_t length = LengthBelow(path, redirection.below);
    // The rest keeps its leading backslash, so "Software\Foo" under HKEY_LOCAL_MACHINE becomes
    // "SOFTWARE\WOW6432Node\Foo", and "SOFTWARE" alone gets no trailing one.
    if (length != 0) return redirection.in32 + path.substr(length);
  }
  return path;
}

}  // namespace

void TwoViewRegistry::Track(LONG result, HKEY parent, HKEY opened, RegistryView view) {
  // A root key opened without a sub-key gives itself back: it stays in no view.
  if (result == ERROR_SUCCESS && opened != parent) views_[opened] = view;
}

RegistryView TwoViewRegistry::ViewOf(HKEY parent, REGSAM access) const {
  // An explicit flag outranks the parent's view, and the 32-bit flag wins if both are set.
  if ((access & KEY_WOW64_32KEY) != 0) return RegistryView::k32;
  if ((access & KEY_WOW64_64KEY) != 0) return RegistryView::k64;
  const auto found = views_.find(parent);
  return found != views_.end() ? found->second : ownView_;
}

// Returns a reference to the public member, so a fault that a test sets after opening a key still
// affects the next call on it. Handles without a record, such as root keys, count as ownView_.
TwoViewRegistry::Faults& TwoViewRegistry::FaultsOf(HKEY key) {
  const auto found = views_.find(key);
  const RegistryView view = found != views_.end() ? found->second : ownView_;
  return view == RegistryView::k32 ? faults32 : faults64;
}

LONG TwoViewRegistry::RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                                    PHKEY phkResult) {
  const RegistryView view = ViewOf(hKey, samDesired);
  // A null sub-key goes down as an empty string.
  const std::string path = PathIn(view, hKey, lpSubKey);
  const LONG result =
      inner_.RegOpenKeyExA(hKey, path.c_str(), ulOptions, samDesired & ~kViewFlags, phkResult);
  Track(result, hKey, *phkResult, view);
  return result;
}

LONG TwoViewRegistry::RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass,
                                      DWORD dwOptions, REGSAM samDesired,
                                      const SECURITY_ATTRIBUTES* lpSecurityAttributes,
                                      PHKEY phkResult, DWORD* lpdwDisposition) {
  const RegistryView view = ViewOf(hKey, samDesired);
  const std::string path = PathIn(view, hKey, lpSubKey);
  const LONG result = inner_.RegCreateKeyExA(hKey, path.c_str(), Reserved, lpClass, dwOptions,
                                             samDesired & ~kViewFlags, lpSecurityAttributes,
                                             phkResult, lpdwDisposition);
  Track(result, hKey, *phkResult, view);
  return result;
}

LONG TwoViewRegistry::RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                                     const BYTE* lpData, DWORD cbData) {
  // A set fault returns before the registry within is called, so the stored value stays as it was.
  if (const LONG fault = FaultsOf(hKey).change; fault != 0) return fault;
  return inner_.RegSetValueExA(hKey, lpValueName, Reserved, dwType, lpData, cbData);
}

LONG TwoViewRegistry::RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
  if (const LONG fault = FaultsOf(hKey).change; fault != 0) return fault;
  return inner_.RegDeleteValueA(hKey, lpValueName);
}

LONG TwoViewRegistry::RegCloseKey(HKEY hKey) {
  // Without this, a later key given the same handle value could inherit a stale view. Erasing a
  // handle that has no record does nothing.
  views_.erase(hKey);
  return inner_.RegCloseKey(hKey);
}

LONG TwoViewRegistry::RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, DWORD* lpReserved,
                                       DWORD* lpType, BYTE* lpData, DWORD* lpcbData) {
  // On a fault the caller's output buffers and sizes are left untouched.
  if (const LONG fault = FaultsOf(hKey).read; fault != 0) return fault;
  return inner_.RegQueryValueExA(hKey, lpValueName, lpReserved, lpType, lpData, lpcbData);
}

LONG TwoViewRegistry::RegGetValueA(HKEY hkey, LPCSTR lpSubKey, LPCSTR lpValue, DWORD dwFlags,
                                   DWORD* pdwType, void* pvData, DWORD* pcbData) {
  if (const LONG fault = FaultsOf(hkey).read; fault != 0) return fault;
  return inner_.RegGetValueA(hkey, lpSubKey, lpValue, dwFlags, pdwType, pvData, pcbData);
}

}  // namespace kelvaron::fakes
