// The component module loaded as regsvr32 loads it, with its registration
// exports, for the tests that register it into the registry in force (on
// Linux a store file that the module shares with the test, under Wine the
// prefix's own registry).
#pragma once

#include <string>
#include <vector>

#include "platform/module_services.h"
#include "platform/types.h"
#include "tests/fakes/registry_rows.h"
#include "tests/fakes/server_script_rows.h"

namespace kelvaron::self_registration {

// The class's key under HKEY_CLASSES_ROOT.
inline constexpr const char* kClassKey = fakes::kProgramsClassKey;

// The module that the build made, as a client names it.
std::string BuiltModule();

class RegisteredComponent {
 public:
  // Loads the module at path to run.
  explicit RegisteredComponent(const std::string& path);
  ~RegisteredComponent();
  RegisteredComponent(const RegisteredComponent&) = delete;
  RegisteredComponent& operator=(const RegisteredComponent&) = delete;

  bool Loaded() const { return module_ != nullptr; }
  platform::HRESULT Register() const;
  platform::HRESULT Unregister() const;
  // The module's full path, and its short form as the platform gives it.
  std::string FullPath() const;
  std::string ShortPath() const;

 private:
  platform::HRESULT Call(const char* name) const;
  platform::HMODULE module_ = nullptr;
};

// What registration leaves of the class: the rows of the two ProgID keys and
// of the class's key, without the category records below it.
std::vector<fakes::RegistryRow> ComponentRows();

// Whether the component's type library is registered.
bool TypeLibraryRegistered();

// The class's implemented categories, as the platform records them.
std::vector<std::string> ImplementedCategories();

}  // namespace kelvaron::self_registration
