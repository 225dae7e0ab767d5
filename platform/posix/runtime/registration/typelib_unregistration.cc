// UnRegisterTypeLib: the path of one version, locale and system goes, and
// with it whatever is left without a use.
#include <vector>

#include "platform/automation/component_results.h"
#include "platform/constants.h"
#include "platform/posix/runtime/registration/key_trees.h"
#include "platform/posix/runtime/registration/typelib_interface_keys.h"
#include "platform/posix/runtime/registration/typelib_registration.h"
#include "platform/posix/runtime/registration/typelib_registry_names.h"
#include "platform/scoped_key.h"

namespace kelvaron::runtime {

using namespace platform;

namespace {

// Folds only the ASCII letters, which is enough for the two fixed names it is compared with.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Whether the version's key still has the key of a locale: any sub-key but
// FLAGS and HELPDIR.
LONG HasLocales(RegistryServices& registry, const std::string& versionKey, bool* any) {
  std::vector<std::string> names;
  const LONG result = RegistrySubKeyNames(registry, HKEY_CLASSES_ROOT, versionKey, &names);
  *any = false;
  // The failure has to reach the caller: any is false here too, and taken alone it would let the
  // whole version be deleted.
  if (result != ERROR_SUCCESS) return result;
  for (const std::string& name : names) {
    // Registry key names ignore case, so a key spelled "flags" or "HelpDir" must not pass for a
    // locale and keep the version alive.
    if (!EqualIgnoringCase(name, kFlagsKeyName) && !EqualIgnoringCase(name, kHelpDirKeyName)) {
      *any = true;
    }
  }
  return ERROR_SUCCESS;
}

// Works upwards from the path to the library's key, and stops at the first failure with that
// step's code. Nothing is rolled back: keys deleted before the failure stay deleted.
LONG Unregister(RegistryServices& registry, const GUID& library, WORD major, WORD minor,
                const std::string& libraryKey, const std::string& versionKey,
                const std::string& localeKey, const std::string& pathKey) {
  LONG result = DeleteRegistryTree(registry, HKEY_CLASSES_ROOT, pathKey);
  // With win32 and win64 both under locale 409, removing win64 leaves the locale's key in place;
  // HasLocales then finds it and the version stays.
  if (result == ERROR_SUCCESS)
    result = DeleteRegistryKeyIfEmpty(registry, HKEY_CLASSES_ROOT, localeKey);
  if (result != ERROR_SUCCESS) return result;
  bool locales = false;
  if ((result = HasLocales(registry, versionKey, &locales)) != ERROR_SUCCESS) return result;
  if (locales) return ERROR_SUCCESS;
  // The whole tree goes, because FLAGS and HELPDIR may still be under the version.
  result = DeleteRegistryTree(registry, HKEY_CLASSES_ROOT, versionKey);
  // The Interface keys name only the library and version, not a locale, so they must stay until
  // the version's last locale is gone.
  if (result == ERROR_SUCCESS) result = RemoveLibraryInterfaces(registry, library, major, minor);
  // Other versions of the library keep its key.
  if (result == ERROR_SUCCESS)
    result = DeleteRegistryKeyIfEmpty(registry, HKEY_CLASSES_ROOT, libraryKey);
  return result;
}

}  // namespace

// Builds the same path that RegisterTypeLibrary writes: version 1.10, locale 0x409 and SYS_WIN64
// give TypeLib\{...}\1.a\409\win64.
HRESULT UnregisterTypeLibrary(RegistryServices& registry, const GUID& library, WORD major,
                              WORD minor, LCID lcid, SYSKIND syskind) {
  const char* system = SystemKeyName(syskind);
  if (system == nullptr) return E_INVALIDARG;
  const std::string libraryKey = TypeLibKeyPath(library);
  const std::string versionKey = libraryKey + "\\" + VersionKeyName(major, minor);
  const std::string localeKey = versionKey + "\\" + LocaleKeyName(lcid);
  const std::string pathKey = localeKey + "\\" + system;
  {
    // Opening the path first tells an unregistered library from a registry failure before anything
    // is deleted. The inner block ends the key's scope ahead of the deletions.
    ScopedKey key(registry);
    const LONG result =
        registry.RegOpenKeyExA(HKEY_CLASSES_ROOT, pathKey.c_str(), 0, KEY_READ, key.Receive());
    if (result == ERROR_FILE_NOT_FOUND) return E_INVALIDARG;
    if (result != ERROR_SUCCESS) return TYPE_E_REGISTRYACCESS;
  }
  const LONG result =
      Unregister(registry, library, major, minor, libraryKey, versionKey, localeKey, pathKey);
  return result == ERROR_SUCCESS ? S_OK : TYPE_E_REGISTRYACCESS;
}

}  // namespace kelvaron::runtime
