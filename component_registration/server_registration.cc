#include "component_registration/server_registration.h"

#include "component_registration/component_categories.h"
#include "component_registration/module_paths.h"
#include "component_registration/other_view.h"
#include "component_registration/programs_class.h"
#include "component_registration/type_library_registration.h"
#include "contract/programs_contract.h"
#include "platform/constants.h"
#include "platform/question_box.h"
#include "server/server_module.h"

namespace kelvaron::component_registration {

using namespace platform;
using registration::ScriptMode;

namespace {

// A class whose description function gives a description is registered by
// other means and passed over here.
bool RegisteredElsewhere(const server::ClassTableEntry& entry) {
  return entry.DescriptionFunction != nullptr && entry.DescriptionFunction() != nullptr;
}

const server::CategoryMapEntry* CategoriesOf(const server::ClassTableEntry& entry) {
  return entry.CategoryMapFunction != nullptr ? entry.CategoryMapFunction() : nullptr;
}

// Where another module's registration of the class still stands, the keys
// that both registry views share (the ProgID keys, the AppID key, the type
// library's key and the interfaces' keys) are that module's too. Modules
// are told apart by their files, not by the paths' text, and a registration
// whose file is gone is nobody's. Nothing at all goes where this module's
// own view names another copy of it that is there (registered since), in
// either registry, one view or two. Where only the other view's class key
// names another module, only what this module's registration wrote in its
// own view goes: the script's entries under its class key (the key itself
// only when nothing else is left below it), its bitness's type library
// entry and the categories.
// Removes what this rule leaves to remove, if it applies. True when it
// applied (and so the unregistration is done); false when unregistration
// runs in full.
bool UnregisterOwnViewWhereShared() {
  char fullPath[kPathCapacity];
  if (FAILED(ModuleFullPath(server::Module().ModuleInstance, fullPath))) return false;
  char own[kPathCapacity];
  InprocServerIn(0, contract::CLSID_Programs, own, kPathCapacity);
  if (WhomServerNames(own, fullPath) == NamedServer::kAnotherCopy) return true;

  char other[kPathCapacity];
  InprocServerIn(OtherViewFlag(), contract::CLSID_Programs, other, kPathCapacity);
  if (WhomServerNames(other, fullPath) != NamedServer::kAnotherCopy) return false;
  (void)UnregisterProgramsClassKey();
  UnregisterTypeLibraryEntry();
  (void)RemoveImplementedCategory(contract::CLSID_Programs, kProgramsCategories[0]);
  (void)RemoveImplementedCategory(contract::CLSID_Programs, kProgramsCategories[1]);
  return true;
}

}  // namespace

HRESULT RegisterComponent() {
  for (server::ClassTableEntry* entry = server::Module().Classes; entry->ClassId != nullptr;
       ++entry) {
    if (RegisteredElsewhere(*entry)) continue;
    HRESULT hr =
        entry->UpdateRegistry != nullptr ? entry->UpdateRegistry(static_cast<BOOL>(true)) : S_OK;
    if (FAILED(hr)) return hr;
    hr = UpdateClassCategories(*entry->ClassId, CategoriesOf(*entry), ScriptMode::kRegister);
    if (FAILED(hr)) return hr;
  }
  return RegisterTypeLibrary();
}

HRESULT UnregisterComponent() {
  for (server::ClassTableEntry* entry = server::Module().Classes; entry->ClassId != nullptr;
       ++entry) {
    if (RegisteredElsewhere(*entry)) continue;
    if (entry->UpdateRegistry != nullptr) (void)entry->UpdateRegistry(static_cast<BOOL>(false));
    (void)UpdateClassCategories(*entry->ClassId, CategoriesOf(*entry), ScriptMode::kUnregister);
  }
  UnregisterTypeLibrary();
  return S_OK;
}

HRESULT RegisterServer() {
  const HRESULT hr = RegisterComponent();
  // The categories are recorded whatever the registration gave.
  (void)AddImplementedCategory(contract::CLSID_Programs, kProgramsCategories[0]);
  (void)AddImplementedCategory(contract::CLSID_Programs, kProgramsCategories[1]);
  return hr;
}

HRESULT UnregisterServer() {
  if (UnregisterOwnViewWhereShared()) return S_OK;
  (void)UnregisterComponent();
  (void)RemoveImplementedCategory(contract::CLSID_Programs, kProgramsCategories[0]);
  (void)RemoveImplementedCategory(contract::CLSID_Programs, kProgramsCategories[1]);
  return S_OK;
}

}  // namespace kelvaron::component_registration
