// The module's exports for the component runtime, and its attach and
// detach. Nothing is thrown through them: the frame below reports results.
#include "component_registration/programs_class.h"
#include "component_registration/server_registration.h"
#include "module/module_attach.h"
#include "platform/automation/calling_convention.h"
#include "platform/automation/guid.h"
#include "server/class_table.h"
#include "server/server_module.h"

#if defined(_WIN32)
#define KELVARON_EXPORT
#else
// Default visibility keeps the exports findable by name in the shared object even when a build
// hides symbols by default.
#define KELVARON_EXPORT __attribute__((visibility("default")))
#endif

namespace kelvaron::module {

void AttachModule(void* instance) {
  server::Module().Initialize(component_registration::ProgramsClassTable(), instance);
}

// On Linux the unload hook calls this before releasing the platform services, so Terminate still
// runs with them in place.
void DetachModule() { server::Module().Terminate(); }

}  // namespace kelvaron::module

using kelvaron::platform::CLSID;
using kelvaron::platform::HRESULT;
using kelvaron::platform::IID;

// With noexcept, an exception that got this far would end the process instead of unwinding into
// the caller's frames.
extern "C" KELVARON_EXPORT HRESULT KELVARON_STDCALL DllGetClassObject(const CLSID& rclsid,
                                                                      const IID& riid,
                                                                      void** ppv) noexcept {
  return kelvaron::server::Module().GetClassObject(rclsid, riid, ppv);
}

extern "C" KELVARON_EXPORT HRESULT KELVARON_STDCALL DllCanUnloadNow() noexcept {
  return kelvaron::server::Module().CanUnloadNow();
}

extern "C" KELVARON_EXPORT HRESULT KELVARON_STDCALL DllRegisterServer() noexcept {
  return kelvaron::component_registration::RegisterServer();
}

extern "C" KELVARON_EXPORT HRESULT KELVARON_STDCALL DllUnregisterServer() noexcept {
  return kelvaron::component_registration::UnregisterServer();
}
