#include "platform/posix/runtime/registration/category_keys.h"

#include <string>

#include "platform/constants.h"
#include "platform/posix/runtime/registration/component_guid_text.h"
#include "platform/posix/runtime/registration/component_utf8.h"
#include "platform/posix/runtime/registration/key_trees.h"
#include "platform/posix/runtime/registration/registry_strings.h"
#include "platform/posix/runtime/registration/typelib_registry_names.h"

namespace kelvaron::runtime {

using namespace platform;

namespace {

constexpr char kCategoriesRoot[] = "Component Categories";

std::string CategoryKey(const CATID& category) {
  return std::string(kCategoriesRoot) + "\\" + GuidKeyName(category);
}

std::string ListKey(const CLSID& classId, ClassCategoryList list) {
  return "CLSID\\" + GuidKeyName(classId) +
         (list == ClassCategoryList::kImplemented ? "\\Implemented Categories"
                                                  : "\\Required Categories");
}

// Success passes through, since HRESULT_FROM_WIN32(0) is S_OK; an error such as 5 becomes
// 0x80070005.
HRESULT FromRegistry(LONG result) { return HRESULT_FROM_WIN32(result); }

// The description up to its NUL; the field holds at most 128 units.
std::u16string_view DescriptionOf(const CATEGORYINFO& category) {
  std::size_t length = 0;
  // The bound is tested before the unit is read, so a description that fills the field without a
  // NUL stops at the field's end.
  while (length < std::size(category.szDescription) && category.szDescription[length] != 0) {
    ++length;
  }
  return {category.szDescription, length};
}

}  // namespace

HRESULT WriteCategories(RegistryServices& registry, ULONG count, const CATEGORYINFO* categories) {
  if (count != 0 && categories == nullptr) return E_POINTER;
  for (ULONG i = 0; i < count; ++i) {
    // The locale is the value's name, so a second entry for the same category and locale replaces
    // the first one's text.
    const LONG result = WriteRegistryString(
        registry, HKEY_CLASSES_ROOT, CategoryKey(categories[i].catid),
        LocaleKeyName(categories[i].lcid).c_str(), Utf8FromUtf16(DescriptionOf(categories[i])));
    if (result != ERROR_SUCCESS) return FromRegistry(result);
  }
  return S_OK;
}

HRESULT RemoveCategories(RegistryServices& registry, ULONG count, const CATID* categories) {
  if (count != 0 && categories == nullptr) return E_POINTER;
  for (ULONG i = 0; i < count; ++i) {
    const LONG result = DeleteRegistryTree(registry, HKEY_CLASSES_ROOT, CategoryKey(categories[i]));
    if (result != ERROR_SUCCESS) return FromRegistry(result);
  }
  return S_OK;
}

HRESULT WriteClassCategories(RegistryServices& registry, const CLSID& classId,
                             ClassCategoryList list, ULONG count, const CATID* categories) {
  if (count != 0 && categories == nullptr) return E_POINTER;
  const std::string listKey = ListKey(classId, list);
  for (ULONG i = 0; i < count; ++i) {
    // The key's presence is the whole record, so listing a category twice changes nothing.
    const LONG result =
        CreateRegistryKey(registry, HKEY_CLASSES_ROOT, listKey + "\\" + GuidKeyName(categories[i]));
    if (result != ERROR_SUCCESS) return FromRegistry(result);
  }
  return S_OK;
}

HRESULT RemoveClassCategories(RegistryServices& registry, const CLSID& classId,
                              ClassCategoryList list, ULONG count, const CATID* categories) {
  if (count != 0 && categories == nullptr) return E_POINTER;
  // Without this return an empty call would reach the last line and could delete a list key that
  // happens to be empty.
  if (count == 0) return S_OK;
  const std::string listKey = ListKey(classId, list);
  for (ULONG i = 0; i < count; ++i) {
    const LONG result = DeleteRegistryTree(registry, HKEY_CLASSES_ROOT,
                                           listKey + "\\" + GuidKeyName(categories[i]));
    if (result != ERROR_SUCCESS) return FromRegistry(result);
  }
  // With A and B listed, removing A leaves the list's key because B is still below it; removing B
  // then deletes it.
  return FromRegistry(DeleteRegistryKeyIfEmpty(registry, HKEY_CLASSES_ROOT, listKey));
}

}  // namespace kelvaron::runtime
