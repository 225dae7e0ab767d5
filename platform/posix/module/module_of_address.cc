// A module's own handle, from an address inside it.
#include <dlfcn.h>
#include <link.h>

#include "platform/constants.h"
#include "platform/module_services.h"
#include "platform/posix/common/thread_last_error.h"
#include "platform/posix/module/loaded_modules.h"

namespace kelvaron::platform {

HMODULE ModuleOfAddress(const void* address) {
  Dl_info info{};
  link_map* map = nullptr;
  if (address == nullptr ||
      ::dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 ||
      map == nullptr || map->l_name == nullptr) {
    posix::SetThreadLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // The program's record has no name; its handle is that of no file.
  if (map->l_name[0] == '\0') return posix::ProgramHandle();
  // Opening a loaded module again by its name gives its handle and takes a
  // reference, which is given straight back: the module stays loaded for as
  // long as the caller, which lives inside it, runs.
  void* handle = ::dlopen(map->l_name, RTLD_NOLOAD | RTLD_NOW);
  if (handle == nullptr) {
    posix::SetThreadLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  ::dlclose(handle);
  return handle;
}

}  // namespace kelvaron::platform
