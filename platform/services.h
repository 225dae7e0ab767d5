// The operating-system services that the system's code reaches, each through
// an interface of our own. The backend of the target supplies the real ones;
// tests put fakes in place with ScopedServices.
#pragma once

#include "platform/allocator.h"
#include "platform/automation_strings.h"
#include "platform/module_services.h"
#include "platform/process_services.h"
#include "platform/question_box.h"
#include "platform/registry_services.h"
#include "platform/settings_store.h"
#include "platform/task_memory.h"

namespace kelvaron::platform {

struct Services {
  ProcessServices* processes;
  QuestionBox* questions;
  AutomationStrings* strings;
  Allocator* memory;
  SettingsStore* settings;
  ModuleServices* modules;
  RegistryServices* registry;
  TaskMemory* taskMemory;
};

// The backend's own services, made on first use.
const Services& SystemServices();
// Gives back what the backend's own services hold. Only a module's unload
// calls it, after the last call into the module; a program never does.
void ReleaseSystemServices();

// The services in force now.
ProcessServices& Processes();
QuestionBox& Questions();
AutomationStrings& Strings();
SettingsStore& Settings();
ModuleServices& Modules();
RegistryServices& Registry();
// Task memory, which the registry script's texts are kept in.
TaskMemory& Tasks();

// Puts the given services in place (a null member keeps the one in force)
// and restores the earlier ones when it goes. For tests; not thread-safe.
class ScopedServices {
 public:
  explicit ScopedServices(const Services& replacement);
  ~ScopedServices();
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

 private:
  Services saved_;
};

}  // namespace kelvaron::platform
