#include "platform/posix/registry/system_registry.h"

#include <atomic>
#include <cstdlib>

#include "contract/programs_setting.h"
#include "platform/both_views_settings_store.h"
#include "platform/constants.h"
#include "platform/posix/common/lasting.h"
#include "platform/posix/registry/sqlite_registry_services.h"

namespace kelvaron::platform::posix::registry {

namespace {

// The store of this copy of the platform layer. Its connection is closed
// when the process ends, so that the next command finds the store's log
// folded in rather than reading all of it again; a module that carries a
// copy destroys it when unloaded (which closes it too), and the handler
// then finds none.
class SystemStore final : public SqliteRegistryServices {
 public:
  SystemStore() { living_.store(this); }
  ~SystemStore() override { living_.store(nullptr); }
  SystemStore(const SystemStore&) = delete;
  SystemStore& operator=(const SystemStore&) = delete;

  static void CloseAtExit() {
    if (SystemStore* store = living_.load(); store != nullptr) store->CloseStore();
  }

 private:
  static inline std::atomic<SystemStore*> living_{nullptr};
};

}  // namespace

RegistryServices& SystemRegistry() {
  static SystemStore& registry = []() -> SystemStore& {
    SystemStore& made = Lasting<SystemStore>();
    // Without the handler the store stays whole, only slower to open: its
    // failure is knowingly ignored.
    static_cast<void>(std::atexit(SystemStore::CloseAtExit));
    return made;
  }();
  return registry;
}

SettingsStore& SystemSettings() {
  // Our store has one view: the two views that the store writes and reads
  // are one key.
  return Lasting<BothViewsSettingsStore>(SystemRegistry(), HKEY_LOCAL_MACHINE,
                                         contract::kSettingKey);
}

}  // namespace kelvaron::platform::posix::registry
