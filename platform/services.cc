/*
 * Keeps one process-wide table of service pointers and looks a service up in it at each call.
 * ScopedServices overwrites entries of that table and later puts its saved copy back, so a
 * reference fetched before a change still names the earlier service.
 */
#include "platform/services.h"

namespace kelvaron::platform {
namespace {

// A copy of the backend's table, made at the first call; replacements change this copy alone.
Services& InForce() {
  static Services services = SystemServices();
  return services;
}

}  // namespace

ProcessServices& Processes() { return *InForce().processes; }
QuestionBox& Questions() { return *InForce().questions; }
AutomationStrings& Strings() { return *InForce().strings; }
Allocator& Memory() { return *InForce().memory; }
SettingsStore& Settings() { return *InForce().settings; }
ModuleServices& Modules() { return *InForce().modules; }
RegistryServices& Registry() { return *InForce().registry; }
TaskMemory& Tasks() { return *InForce().taskMemory; }

// The whole table is saved before any entry changes. With only memory set in replacement, the
// other seven entries stay as they were.
ScopedServices::ScopedServices(const Services& replacement) : saved_(InForce()) {
  Services& current = InForce();
  if (replacement.processes != nullptr) current.processes = replacement.processes;
  if (replacement.questions != nullptr) current.questions = replacement.questions;
  if (replacement.strings != nullptr) current.strings = replacement.strings;
  if (replacement.memory != nullptr) current.memory = replacement.memory;
  if (replacement.settings != nullptr) current.settings = replacement.settings;
  if (replacement.modules != nullptr) current.modules = replacement.modules;
  if (replacement.registry != nullptr) current.registry = replacement.registry;
  if (replacement.taskMemory != nullptr) current.taskMemory = replacement.taskMemory;
}

// Restores every entry, so nested scopes must end in reverse order; otherwise the inner one would
// bring the outer's replacements back.
ScopedServices::~ScopedServices() { InForce() = saved_; }

}  // namespace kelvaron::platform
