// The backend's own services on Linux. They are made once and last to the
// end of the program, or of the module that carries them.
#include "platform/posix/common/lasting.h"

#include "platform/posix/automation/heap_automation_strings.h"
#include "platform/posix/malloc_allocator.h"
#include "platform/posix/module/linux_module_services.h"
#include "platform/posix/process/linux_process_services.h"
#include "platform/posix/registry/system_registry.h"
#include "platform/posix/terminal/terminal_question_box.h"
#include "platform/runtime_task_memory.h"
#include "platform/services.h"

namespace kelvaron::platform {

using posix::Lasting;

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

void ReleaseSystemServices() { posix::DestroyLastingObjects(); }

}  // namespace kelvaron::platform
