// The installed command's first use, decided in-process over a store of the
// test's own and module services that tell of an installed tree at
// /opt/kelvaron: which commands, stores and registrations lead to loading
// the installed module to register it, and that nothing is said where none
// is made. The registration itself is run by the installed tree's test
// (tests/install), from a real installation.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/posix/registry/sqlite_registry_services.h"
#include "platform/services.h"
#include "tests/fakes/forwarding_modules.h"
#include "tests/fakes/forwarding_registry.h"
#include "tools/first_use_registration.h"

namespace {

using namespace kelvaron::platform;

constexpr char kCommand[] = "/opt/kelvaron/bin/kelvaron";
constexpr char kInstalled[] = "/opt/kelvaron/lib/kelvaron/Kelvaron.so";
constexpr char kClassServerKey[] = "CLSID\\{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}\\InprocServer32";

// Module services of an installed command: its own path is kCommand, the
// files in files_ are there (each its own file), and a load is recorded
// and refused.
class InstalledTreeModules : public kelvaron::fakes::ForwardingModules {
 public:
  explicit InstalledTreeModules(std::vector<std::string> files) : files_(std::move(files)) {}

  DWORD GetModuleFileNameA(HMODULE module, LPSTR name, DWORD size) override {
    if (module != nullptr) return ForwardingModules::GetModuleFileNameA(module, name, size);
    if (size <= std::strlen(kCommand)) return 0;
    std::strcpy(name, kCommand);
    return static_cast<DWORD>(std::strlen(kCommand));
  }
  DWORD IdentifyFile(LPCSTR path, FileIdentity* identity) override {
    for (std::size_t at = 0; at < files_.size(); ++at) {
      if (files_[at] == path) {
        *identity = FileIdentity{1, at + 1};
        return ERROR_SUCCESS;
      }
    }
    return ERROR_FILE_NOT_FOUND;
  }
  HMODULE LoadLibraryA(LPCSTR name) override {
    loaded.emplace_back(name);
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }

  std::vector<std::string> loaded;

 private:
  std::vector<std::string> files_;
};

// A store that opens but, where told, takes no changes.
class StoreOfTheTest : public kelvaron::fakes::ForwardingRegistry {
 public:
  StoreOfTheTest(RegistryServices& inner, bool writable)
      : ForwardingRegistry(inner), writable_(writable) {}
  LONG CheckStore(const char** place, bool* writable) override {
    const LONG opened = ForwardingRegistry::CheckStore(place, writable);
    if (writable != nullptr && !writable_) *writable = false;
    return opened;
  }

 private:
  bool writable_;
};

// The variable that names the store, set (or unset) for a scope.
class ScopedStoreVariable {
 public:
  explicit ScopedStoreVariable(const std::optional<std::string>& value) {
    if (const char* now = getenv("KELVARON_REGISTRY"); now != nullptr) saved_ = now;
    if (value) {
      setenv("KELVARON_REGISTRY", value->c_str(), 1);
    } else {
      unsetenv("KELVARON_REGISTRY");
    }
  }
  ~ScopedStoreVariable() {
    if (saved_) {
      setenv("KELVARON_REGISTRY", saved_->c_str(), 1);
    } else {
      unsetenv("KELVARON_REGISTRY");
    }
  }
  ScopedStoreVariable(const ScopedStoreVariable&) = delete;
  ScopedStoreVariable& operator=(const ScopedStoreVariable&) = delete;

 private:
  std::optional<std::string> saved_;
};

void RegisterServer(RegistryServices& registry, const std::string& server) {
  HKEY key = nullptr;
  ASSERT_EQ(registry.RegCreateKeyExA(HKEY_CLASSES_ROOT, kClassServerKey, 0, nullptr, 0, KEY_WRITE,
                                     nullptr, &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(registry.RegSetValueExA(key, nullptr, 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(server.c_str()),
                                    static_cast<DWORD>(server.size() + 1)),
            ERROR_SUCCESS);
  EXPECT_EQ(registry.RegCloseKey(key), ERROR_SUCCESS);
}

TEST(FirstUseRegistration, RegistersOnlyForListAndCloseWhereNothingUsableIsRegistered) {
  const struct {
    const char* what;
    const char* command;
    std::optional<std::string> storeVariable;  // nullopt: unset, the default store
    std::vector<std::string> files;            // the files that are there
    const char* registered;                    // the class's server, "" for none
    bool writable;
    bool registers;
  } cases[] = {
      {"list, nothing registered", "list", std::nullopt, {kInstalled}, "", true, true},
      {"close, nothing registered", "close", std::nullopt, {kInstalled}, "", true, true},
      {"a command that only reads", "registry", std::nullopt, {kInstalled}, "", true, false},
      {"the pass phrase's command", "pass-phrase", std::nullopt, {kInstalled}, "", true, false},
      {"no installed module (a build tree)", "list", std::nullopt, {}, "", true, false},
      {"registered to this module", "list", std::nullopt, {kInstalled}, kInstalled, true, false},
      {"registered to another copy that is there",
       "list",
       std::nullopt,
       {kInstalled, "/home/ana/kelvaron/Kelvaron.so"},
       "/home/ana/kelvaron/Kelvaron.so",
       true,
       false},
      {"registered to a file that is gone",
       "list",
       std::nullopt,
       {kInstalled},
       "/usr/local/lib/kelvaron/Kelvaron.so",
       true,
       true},
      {"a named store that is there",
       "list",
       "/stores/mine.db",
       {kInstalled, "/stores/mine.db"},
       "",
       true,
       true},
      {"a named store that is not there",
       "list",
       "/stores/mistyped.db",
       {kInstalled},
       "",
       true,
       false},
      {"a named store that is empty", "list", "", {kInstalled}, "", true, false},
      {"a store that takes no changes", "list", std::nullopt, {kInstalled}, "", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    posix::registry::SqliteRegistryServices store(":memory:");
    if (c.registered[0] != '\0') RegisterServer(store, c.registered);
    StoreOfTheTest registry(store, c.writable);
    InstalledTreeModules modules(c.files);
    Services replaced{};
    replaced.modules = &modules;
    replaced.registry = &registry;
    const ScopedServices scoped(replaced);
    const ScopedStoreVariable variable(c.storeVariable);

    ::testing::internal::CaptureStderr();
    kelvaron::tools::RegisterOnFirstUse(c.command);
    const std::string said = ::testing::internal::GetCapturedStderr();

    if (c.registers) {
      EXPECT_EQ(modules.loaded, std::vector<std::string>{kInstalled});
      // The load that the fake refuses is told, with the module's path.
      EXPECT_NE(said.find(std::string("cannot load the installed module ") + kInstalled),
                std::string::npos)
          << said;
    } else {
      EXPECT_EQ(modules.loaded.size(), 0U);
      EXPECT_EQ(said, "");
    }
  }
}

}  // namespace
