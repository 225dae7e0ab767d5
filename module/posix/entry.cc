// The module's attach and detach on Linux: the shared object's load hook
// runs before any export can be called, its unload hook after the last one
// returned, with the module's handle as the instance.
#include "module/module_attach.h"
#include "platform/module_services.h"
#include "platform/services.h"

namespace {

__attribute__((constructor)) void AttachOnLoad() {
  kelvaron::module::AttachModule(
      kelvaron::platform::ModuleOfAddress(reinterpret_cast<const void*>(&AttachOnLoad)));
}

// The module's copy of the platform layer goes with it: its registry store,
// its handles and its data files are given back.
__attribute__((destructor)) void DetachOnUnload() {
  kelvaron::module::DetachModule();
  kelvaron::platform::ReleaseSystemServices();
}

}  // namespace
