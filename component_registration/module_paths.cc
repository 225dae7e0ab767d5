#include "component_registration/module_paths.h"

#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "platform/services.h"

namespace kelvaron::component_registration {

using namespace platform;

HRESULT ModuleFullPath(HMODULE module, char (&path)[kPathCapacity]) {
  path[0] = '\0';
  const DWORD length = Modules().GetModuleFileNameA(module, path, kPathCapacity);
  // A full buffer means the path was cut, and the platform need not have
  // ended it with a NUL.
  if (length == 0 || length >= kPathCapacity) {
    const DWORD error = length == 0 ? Modules().GetLastError() : ERROR_INSUFFICIENT_BUFFER;
    path[0] = '\0';
    return error != 0 ? HRESULT_FROM_WIN32(static_cast<long>(error)) : E_FAIL;
  }
  path[length] = '\0';
  return S_OK;
}

void ShortFormOf(const char* fullPath, char (&shortPath)[kPathCapacity]) {
  const DWORD length = Modules().GetShortPathNameA(fullPath, shortPath, kPathCapacity);
  if (length == 0 || length >= kPathCapacity) {
    (void)lstrcpynA(shortPath, fullPath, static_cast<int>(kPathCapacity));
  }
}

bool WidePath(const char* path, OLECHAR (&wide)[kPathCapacity]) {
  // An ANSI character never takes more UTF-16 units than it has bytes.
  return MultiByteToWideChar(CP_ACP, 0, path, -1, wide, static_cast<int>(kPathCapacity)) > 0;
}

}  // namespace kelvaron::component_registration
