// The registry keys of component categories, in HKEY_CLASSES_ROOT: each
// category's descriptions under Component Categories\{category id}, one
// value for each locale (named by the locale in hexadecimal), and the
// categories that a class implements or requires, each an empty key under
// CLSID\{class id}\Implemented Categories or ...\Required Categories.
#pragma once

#include "platform/automation/category_register.h"
#include "platform/registry_services.h"

namespace kelvaron::runtime {

using platform::CATEGORYINFO;
using platform::CATID;
using platform::CLSID;
using platform::HRESULT;
using platform::RegistryServices;
using platform::ULONG;

// Which of a class's two lists of categories.
enum class ClassCategoryList { kImplemented, kRequired };

// Each call gives E_POINTER for a null array of a nonzero count, does
// nothing for a count of 0, and gives a failure of the registry as
// HRESULT_FROM_WIN32 (what came before it then stays done). Each throws
// std::bad_alloc.

// Writes each category's description in its locale.
HRESULT WriteCategories(RegistryServices& registry, ULONG count, const CATEGORYINFO* categories);
// Deletes each category's key with all its descriptions.
HRESULT RemoveCategories(RegistryServices& registry, ULONG count, const CATID* categories);
// Adds the categories to the class's list.
HRESULT WriteClassCategories(RegistryServices& registry, const CLSID& classId,
                             ClassCategoryList list, ULONG count, const CATID* categories);
// Takes the categories off the class's list, and the list's key when no
// category is left in it; nothing under Component Categories changes.
HRESULT RemoveClassCategories(RegistryServices& registry, const CLSID& classId,
                              ClassCategoryList list, ULONG count, const CATID* categories);

}  // namespace kelvaron::runtime
