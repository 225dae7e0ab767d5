// The backend's own services on Linux. They are made once and never
// destroyed, so that code running while the program exits (other static
// objects' destructors, threads not yet stopped) still finds them.
#include <new>

#include "platform/posix/heap_automation_strings.h"
#include "platform/posix/linux_module_services.h"
#include "platform/posix/linux_process_services.h"
#include "platform/posix/malloc_allocator.h"
#include "platform/posix/registry/system_registry.h"
#include "platform/posix/terminal_question_box.h"
#include "platform/runtime_task_memory.h"
#include "platform/services.h"

namespace kelvaron::platform {
namespace {

// Static storage for one T, made on first use and never destroyed.
template <typename T>
T& Lasting() {
  alignas(T) static unsigned char storage[sizeof(T)];
  static T* object = new (storage) T();
  return *object;
}

}  // namespace

const Services& SystemServices() {
  static const Services services{
      .processes = &Lasting<posix::LinuxProcessServices>(),
      .questions = &Lasting<posix::TerminalQuestionBox>(),
      .strings = &Lasting<posix::HeapAutomationStrings>(),
      .memory = &Lasting<posix::MallocAllocator>(),
      .settings = &posix::registry::SystemSettings(),
      .modules = &Lasting<posix::LinuxModuleServices>(),
      .registry = &posix::registry::SystemRegistry(),
      .taskMemory = &Lasting<RuntimeTaskMemory>(),
  };
  return services;
}

}  // namespace kelvaron::platform
