#include "platform/posix/registry/system_registry.h"

#include <new>

#include "platform/constants.h"
#include "platform/posix/registry/sqlite_registry_services.h"
#include "platform/registry_settings_store.h"

namespace kelvaron::platform::posix::registry {

RegistryServices& SystemRegistry() {
  alignas(SqliteRegistryServices) static unsigned char storage[sizeof(SqliteRegistryServices)];
  static SqliteRegistryServices* const registry = new (storage) SqliteRegistryServices();
  return *registry;
}

SettingsStore& SystemSettings() {
  alignas(RegistrySettingsStore) static unsigned char storage[sizeof(RegistrySettingsStore)];
  static RegistrySettingsStore* const settings = new (storage)
      RegistrySettingsStore(SystemRegistry(), HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelvaron\\Programs");
  return *settings;
}

}  // namespace kelvaron::platform::posix::registry
