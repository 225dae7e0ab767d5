// LoadRegTypeLib's choice among the registered versions, locales and
// systems of a library.
#include <vector>

#include "platform/automation/automation_results.h"
#include "platform/automation/component_results.h"
#include "platform/constants.h"
#include "platform/posix/runtime/registration/key_trees.h"
#include "platform/posix/runtime/registration/registry_strings.h"
#include "platform/posix/runtime/registration/typelib_registration.h"
#include "platform/posix/runtime/registration/typelib_registry_names.h"

namespace kelvaron::runtime {

using namespace platform;

namespace {

// The sub-key of the version chosen: minor itself, else the greatest minor
// number above it; false when there is none.
bool ChooseVersion(const std::vector<std::string>& names, WORD major, WORD minor,
                   std::string* chosen) {
  bool found = false;
  WORD best = 0;
  for (const std::string& name : names) {
    WORD nameMajor = 0, nameMinor = 0;
    if (!ParseVersionKeyName(name, &nameMajor, &nameMinor) || nameMajor != major) continue;
    if (nameMinor == minor) {
      *chosen = name;
      return true;
    }
    if (nameMinor > minor && (!found || nameMinor > best)) {
      found = true;
      best = nameMinor;
      *chosen = name;
    }
  }
  return found;
}

// The locales tried, in order: lcid, its primary language, neutral.
std::vector<LCID> LocalesFor(LCID lcid) {
  std::vector<LCID> locales{lcid};
  const LCID primary = lcid & 0x3FF;
  if (primary != lcid) locales.push_back(primary);
  if (primary != 0) locales.push_back(0);
  return locales;
}

// This process's own system first; a 64-bit process can use the
// description of a 32-bit library too.
std::vector<SYSKIND> SystemsTried() {
  if constexpr (sizeof(void*) == 8) return {SYS_WIN64, SYS_WIN32};
  return {SYS_WIN32};
}

}  // namespace

HRESULT FindRegisteredTypeLibrary(RegistryServices& registry, const GUID& library, WORD major,
                                  WORD minor, LCID lcid, std::string* path) {
  const std::string libraryKey = TypeLibKeyPath(library);
  std::vector<std::string> versions;
  LONG result = RegistrySubKeyNames(registry, HKEY_CLASSES_ROOT, libraryKey, &versions);
  if (result == ERROR_FILE_NOT_FOUND) return TYPE_E_LIBNOTREGISTERED;
  if (result != ERROR_SUCCESS) return TYPE_E_REGISTRYACCESS;
  std::string version;
  if (!ChooseVersion(versions, major, minor, &version)) return TYPE_E_LIBNOTREGISTERED;
  const std::string versionKey = libraryKey + "\\" + version + "\\";
  for (LCID locale : LocalesFor(lcid)) {
    const std::string localeKey = versionKey + LocaleKeyName(locale) + "\\";
    for (SYSKIND system : SystemsTried()) {
      const std::string key = localeKey + SystemKeyName(system);
      result = ReadRegistryString(registry, HKEY_CLASSES_ROOT, key, nullptr, path);
      if (result == ERROR_SUCCESS) return S_OK;
      // A value of another type holds no path.
      if (result != ERROR_FILE_NOT_FOUND && result != ERROR_UNSUPPORTED_TYPE) {
        return TYPE_E_REGISTRYACCESS;
      }
    }
  }
  return TYPE_E_LIBNOTREGISTERED;
}

}  // namespace kelvaron::runtime
