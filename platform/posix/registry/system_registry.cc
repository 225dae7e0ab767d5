#include "platform/posix/registry/system_registry.h"

#include "platform/both_views_settings_store.h"
#include "platform/component_setting.h"
#include "platform/constants.h"
#include "platform/posix/common/lasting.h"
#include "platform/posix/registry/sqlite_registry_services.h"

namespace kelvaron::platform::posix::registry {

RegistryServices& SystemRegistry() { return Lasting<SqliteRegistryServices>(); }

SettingsStore& SystemSettings() {
  // Our store has one view: the two views that the store writes and reads
  // are one key.
  return Lasting<BothViewsSettingsStore>(SystemRegistry(), HKEY_LOCAL_MACHINE,
                                         kComponentSettingKey);
}

}  // namespace kelvaron::platform::posix::registry
