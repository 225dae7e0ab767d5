// A module's own handle, from an address inside it, without a reference of
// its own.
#include <windows.h>

#include "platform/module_services.h"

namespace kelvaron::platform {

HMODULE ModuleOfAddress(const void* address) {
  ::HMODULE module = nullptr;
  if (!::GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCSTR>(address), &module)) {
    return nullptr;
  }
  return module;
}

}  // namespace kelvaron::platform
