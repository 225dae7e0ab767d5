// The registry and the settings store of the Linux backend, made on first use
// and never destroyed (as every system service), so that code that runs
// while the program exits still finds them.
#pragma once

#include "platform/registry_services.h"
#include "platform/settings_store.h"

namespace kelvaron::platform::posix::registry {

// The store at the place store_location.h tells.
RegistryServices& SystemRegistry();
// SilentModePassPhrase under HKEY_LOCAL_MACHINE\SOFTWARE\Kelvaron\Programs of
// SystemRegistry().
SettingsStore& SystemSettings();

}  // namespace kelvaron::platform::posix::registry
