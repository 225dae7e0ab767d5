#include "tests/self_registration/registered_component.h"

#include <gtest/gtest.h>

#include "contract/programs_contract.h"
#include "platform/automation/calling_convention.h"
#include "platform/automation/component_runtime.h"
#include "platform/constants.h"
#include "platform/services.h"

namespace kelvaron::self_registration {

using namespace platform;

namespace {

using RegistrationExport = HRESULT(KELVARON_STDCALL*)();

// Empty on failure. A length equal to the buffer's size means that the path was cut off, so that
// counts as failure too.
std::string PathOf(HMODULE module) {
  char path[1024] = {};
  const DWORD length = Modules().GetModuleFileNameA(module, path, sizeof path);
  return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

bool IsCategoryRow(const fakes::RegistryRow& row) {
  return row.key.find("Implemented Categories") != std::string::npos;
}

}  // namespace

std::string BuiltModule() {
#if defined(_WIN32)
  // Beside the test program, where the system looks first.
  return "Kelvaron.DLL";
#else
  // The build supplies this path as a macro.
  return KELVARON_MODULE_PATH;
#endif
}

RegisteredComponent::RegisteredComponent(const std::string& path)
    : module_(Modules().LoadLibraryA(path.c_str())) {}

RegisteredComponent::~RegisteredComponent() {
  // A module that did not load has nothing to free. FreeLibrary reports success as nonzero.
  if (module_ != nullptr) {
    EXPECT_NE(Modules().FreeLibrary(module_), 0);
  }
}

HRESULT RegisteredComponent::Call(const char* name) const {
  const auto call = ProcAs<RegistrationExport>(Modules().GetProcAddress(module_, name));
  // A missing export fails the test here and returns E_FAIL, so the caller gets an ordinary failed
  // result instead of a call through null.
  if (call == nullptr) {
    ADD_FAILURE() << "the module exports no " << name;
    return E_FAIL;
  }
  return call();
}

HRESULT RegisteredComponent::Register() const { return Call("DllRegisterServer"); }

HRESULT RegisteredComponent::Unregister() const { return Call("DllUnregisterServer"); }

std::string RegisteredComponent::FullPath() const { return PathOf(module_); }

std::string RegisteredComponent::ShortPath() const {
  const std::string full = FullPath();
  char path[1024] = {};
  const DWORD length = Modules().GetShortPathNameA(full.c_str(), path, sizeof path);
  // Falls back to the full path when there is no short form or it does not fit.
  return length > 0 && length < sizeof path ? std::string(path, length) : full;
}

std::vector<fakes::RegistryRow> ComponentRows() {
  std::vector<fakes::RegistryRow> rows;
  for (const char* key :
       {"Kelvaron.Programs.1", "Kelvaron.Programs", kClassKey, fakes::kProgramsAppIdKey}) {
    for (fakes::RegistryRow& row : fakes::ReadRegistryRows(Registry(), HKEY_CLASSES_ROOT, key)) {
      // Category rows lie below the class's key and are left out here; ImplementedCategories reads
      // them separately.
      if (!IsCategoryRow(row)) rows.push_back(std::move(row));
    }
  }
  // Sorted, so that comparison does not depend on the order in which the keys were read.
  return fakes::SortedRows(std::move(rows));
}

bool TypeLibraryRegistered() {
  ITypeLib* library = nullptr;
  const HRESULT hr = LoadRegTypeLib(contract::LIBID_KELVARONLib, 1, 0, 0, &library);
  if (library != nullptr) library->Release();
  return hr == S_OK;
}

std::vector<std::string> ImplementedCategories() {
  std::vector<std::string> categories;
  const std::string prefix = std::string(kClassKey) + "\\Implemented Categories\\";
  for (const fakes::RegistryRow& row :
       fakes::ReadRegistryRows(Registry(), HKEY_CLASSES_ROOT, kClassKey)) {
    // Takes key rows and skips value rows, so each category counts once. The prefix ends in a
    // backslash, which leaves out the "Implemented Categories" key itself.
    if (!row.value && row.key.rfind(prefix, 0) == 0)
      categories.push_back(row.key.substr(prefix.size()));
  }
  return categories;
}

}  // namespace kelvaron::self_registration
