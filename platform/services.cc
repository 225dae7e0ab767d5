#include "platform/services.h"

namespace kelvaron::platform {
namespace {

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

ScopedServices::ScopedServices(const Services& replacement) : saved_(InForce()) {
  Services& current = InForce();
  if (replacement.processes != nullptr) current.processes = replacement.processes;
  if (replacement.questions != nullptr) current.questions = replacement.questions;
  if (replacement.strings != nullptr) current.strings = replacement.strings;
  if (replacement.memory != nullptr) current.memory = replacement.memory;
  if (replacement.settings != nullptr) current.settings = replacement.settings;
}

ScopedServices::~ScopedServices() { InForce() = saved_; }

}  // namespace kelvaron::platform
