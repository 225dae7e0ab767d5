// The component module as a script host uses it: loaded from its file, its
// class object from DllGetClassObject, and a new object's IDispatch from the
// class object's CreateInstance.
#pragma once

#include <string>

#include "platform/automation/dispatch.h"
#include "platform/module_services.h"
#include "platform/types.h"

namespace kelvaron::tools {

// The component module that lies beside the command itself.
std::string ModuleBesideCommand();

class ComponentModule {
 public:
  ComponentModule() = default;
  ~ComponentModule();
  ComponentModule(const ComponentModule&) = delete;
  ComponentModule& operator=(const ComponentModule&) = delete;

  // Loads the module at path. On failure, failure says why.
  bool Load(const std::string& path, std::string& failure);
  // Registers the type library that the module carries, from its own file,
  // so that late-bound calls can find it.
  bool RegisterTypeLibrary(std::string& failure);
  // A new Programs object's IDispatch, with one reference, or nullptr.
  platform::IDispatch* CreateObject(std::string& failure);

 private:
  platform::HMODULE module_ = nullptr;
  std::string path_;
};

}  // namespace kelvaron::tools
