#include "platform/posix/module/automation_library.h"

#include <dlfcn.h>

#include "platform/ansi_text.h"
#include "platform/automation/component_runtime.h"
#include "platform/automation/runtime_services.h"
#include "platform/constants.h"
#include "platform/posix/common/thread_last_error.h"

namespace kelvaron::platform::posix {
namespace {

struct Entry {
  const char* name;
  FARPROC address;
};

// The entries that clients look up by name.
const Entry kEntries[] = {
    {"UnRegisterTypeLib",
     reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&platform::UnRegisterTypeLib))},
};

// The file of the runtime's shared object, where one of its functions lies.
const char* RuntimeFile() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<const void*>(&platform::SysAllocString), &info) == 0) {
    return nullptr;
  }
  return info.dli_fname;
}

}  // namespace

bool IsAutomationLibraryName(LPCSTR name) { return lstrcmpiA(name, "oleaut32.dll") == 0; }

HMODULE LoadAutomationLibrary() {
  const char* file = RuntimeFile();
  void* module = file != nullptr ? ::dlopen(file, RTLD_NOW | RTLD_LOCAL) : nullptr;
  if (module == nullptr) SetThreadLastError(ERROR_MOD_NOT_FOUND);
  return module;
}

FARPROC AutomationLibraryEntry(HMODULE module, LPCSTR name) {
  // Most look-ups name no entry of the system library: they go on to the
  // module's own exports without asking the loader anything here.
  const Entry* found = nullptr;
  for (const Entry& entry : kEntries) {
    if (lstrcmpA(entry.name, name) == 0) found = &entry;
  }
  if (found == nullptr) return nullptr;
  const char* file = RuntimeFile();
  if (file == nullptr) return nullptr;
  // Asks for the handle without loading anything; the reference it adds is
  // given back at once.
  void* runtime = ::dlopen(file, RTLD_NOW | RTLD_NOLOAD);
  if (runtime == nullptr) return nullptr;
  (void)::dlclose(runtime);
  return runtime == module ? found->address : nullptr;
}

}  // namespace kelvaron::platform::posix
