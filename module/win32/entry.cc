// The module's entry point on Windows: attach with the instance handle and
// no thread notifications; detach at process detach.
#include <windows.h>

#include "module/module_attach.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    kelvaron::module::AttachModule(instance);
    // Only an optimisation: its result is knowingly ignored.
    (void)DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    kelvaron::module::DetachModule();
  }
  return TRUE;
}
