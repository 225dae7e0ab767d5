// The services of the Windows backend, made once and never destroyed.
#include <windows.h>

#include <functional>

#include "contract/programs_setting.h"
#include "platform/both_views_settings_store.h"
#include "platform/runtime_task_memory.h"
#include "platform/services.h"
#include "platform/win32/message_box_question_box.h"
#include "platform/win32/ole_automation_strings.h"
#include "platform/win32/process_heap_allocator.h"
#include "platform/win32/toolhelp_process_services.h"
#include "platform/win32/windows_module_services.h"
#include "platform/win32/windows_registry_services.h"

namespace kelvaron::platform {
namespace {

// Holds a T whose destructor never runs: code that runs while the module
// unloads, after static objects have begun to go, may still free memory or
// close handles through these services.
template <typename T>
union Lasting {
  template <typename... Args>
  explicit Lasting(Args... args) : object(args...) {}
  ~Lasting() {}
  T object;
};

}  // namespace

const Services& SystemServices() {
  static Lasting<ToolhelpProcessServices> processes;
  static Lasting<MessageBoxQuestionBox> questions;
  static Lasting<OleAutomationStrings> strings;
  static Lasting<ProcessHeapAllocator> memory;
  static Lasting<WindowsRegistryServices> registry;
  // In both registry views, so that the DLLs of both bitnesses find one
  // setting.
  static Lasting<BothViewsSettingsStore> settings(std::ref(registry.object), HKEY_LOCAL_MACHINE,
                                                  contract::kSettingKey);
  static Lasting<WindowsModuleServices> modules;
  static Lasting<RuntimeTaskMemory> taskMemory;
  static const Services services{&processes.object, &questions.object, &strings.object,
                                 &memory.object,    &settings.object,  &modules.object,
                                 &registry.object,  &taskMemory.object};
  return services;
}

// The Windows services hold no resource of their own: each call goes to the
// system and gives back what it took.
void ReleaseSystemServices() {}

}  // namespace kelvaron::platform
