/*
 * Builds two process-wide objects through Lasting: the SQLite-backed registry services, and a
 * settings store that works on them, so asking for the settings first creates the registry too.
 */
#include "platform/posix/registry/system_registry.h"

#include "platform/constants.h"
#include "platform/posix/common/lasting.h"
#include "platform/posix/registry/sqlite_registry_services.h"
#include "platform/registry_settings_store.h"

namespace kelvaron::platform::posix::registry {

RegistryServices& SystemRegistry() { return Lasting<SqliteRegistryServices>(); }

SettingsStore& SystemSettings() {
  return Lasting<RegistrySettingsStore>(SystemRegistry(), HKEY_LOCAL_MACHINE,
                                        "SOFTWARE\\Kelvaron\\Programs");
}

}  // namespace kelvaron::platform::posix::registry
