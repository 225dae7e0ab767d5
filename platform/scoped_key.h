// An open key of a RegistryServices, closed through them on every path.
#pragma once

#include "platform/registry_services.h"
#include "platform/unique_resource.h"

namespace kelvaron::platform {

class CloseKey {
 public:
  // Implicit, so that a key's owner is made from the services alone.
  CloseKey(RegistryServices& registry) : registry_(&registry) {}  // NOLINT
  // Closing a key that we opened fails only for a fault of ours; closing a
  // root key does nothing.
  void operator()(HKEY key) const { static_cast<void>(registry_->RegCloseKey(key)); }

 private:
  RegistryServices* registry_;
};

// Kept under its old name: the tests and the store's callers name it in many
// places.
using ScopedKey = UniqueResource<HKEY, CloseKey>;

}  // namespace kelvaron::platform
