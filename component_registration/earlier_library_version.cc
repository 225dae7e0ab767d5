#include "component_registration/earlier_library_version.h"

#include "component_registration/other_view.h"
#include "contract/programs_contract.h"
#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "platform/key_tree_removal.h"
#include "platform/question_box.h"
#include "platform/scoped_key.h"
#include "platform/services.h"

namespace kelvaron::component_registration {

using namespace platform;

namespace {

constexpr char kNeutralLocale[] = "0";
constexpr KeyTreeRemoval kRemoval = {KEY_READ | KEY_WRITE, true};

// Whether key has a sub-key other than the two that a version key holds
// beside its locales (FLAGS and HELPDIR), or other than none when
// versionKey is false. A listing that fails counts as one: nothing goes.
bool HoldsOtherKeys(HKEY key, bool versionKey) {
  RegistryServices& registry = Registry();
  for (DWORD index = 0;; ++index) {
    char name[256];
    // The call overwrites length with the name's own, so each round sets it back to the full room.
    DWORD length = sizeof name;
    const LONG listed =
        registry.RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (listed == ERROR_NO_MORE_ITEMS) return false;
    if (listed != ERROR_SUCCESS) return true;
    // Under the version key FLAGS and HELPDIR are passed over, while a locale such as "409" keeps
    // the key.
    if (!versionKey || (lstrcmpiA(name, "FLAGS") != 0 && lstrcmpiA(name, "HELPDIR") != 0)) {
      return true;
    }
  }
}

}  // namespace

void RemoveEarlierVersionEntry(SYSKIND syskind) {
  // TypeLib\{library id}\1.0: the earlier release's library had the same id.
  char libraryId[kGuidTextCapacity];
  if (!GuidText(contract::LIBID_KELVARONLib, libraryId)) return;
  char earlierVersionKey[sizeof "TypeLib\\" + kGuidTextCapacity + sizeof "\\1.0"];
  (void)wsprintfA(earlierVersionKey, "TypeLib\\%s\\1.0", libraryId);
  RegistryServices& registry = Registry();
  const char* entry = syskind == SYS_WIN64 ? "0\\win64" : "0\\win32";
  {
    HKEY opened = nullptr;
    if (registry.RegOpenKeyExA(HKEY_CLASSES_ROOT, earlierVersionKey, 0, KEY_READ | KEY_WRITE,
                               &opened) != ERROR_SUCCESS) {
      return;
    }
    ScopedKey version(registry, opened);
    if (RemoveKeyTree(registry, Tasks(), version.Get(), entry, kRemoval) != ERROR_SUCCESS) return;
    HKEY locale = nullptr;
    if (registry.RegOpenKeyExA(version.Get(), kNeutralLocale, 0, KEY_READ, &locale) ==
        ERROR_SUCCESS) {
      ScopedKey localeKey(registry, locale);
      if (HoldsOtherKeys(localeKey.Get(), false)) return;
      localeKey.Reset();
      if (RemoveKeyTree(registry, Tasks(), version.Get(), kNeutralLocale, kRemoval) !=
          ERROR_SUCCESS) {
        return;
      }
    }
    if (HoldsOtherKeys(version.Get(), true)) return;
  }
  (void)RemoveKeyTree(registry, Tasks(), HKEY_CLASSES_ROOT, earlierVersionKey, kRemoval);
}

}  // namespace kelvaron::component_registration
