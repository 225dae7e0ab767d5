// The registry's shared cases, and those of .reg files, on our SQLite store, a private one in
// memory for each case; those of .reg files also through calls alone, without the store's
// batches and readings, as on Windows.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "platform/posix/registry/sqlite_registry_services.h"
#include "tests/cases/command/registry_file_cases.h"
#include "tests/cases/registry_behaviour_cases.h"
#include "tests/fakes/forwarding_registry.h"

namespace kelvaron::fakes {

std::string UniqueScratchName() {
  static std::atomic<int> count{0};
  return std::to_string(getpid()) + "-" + std::to_string(count++);
}

namespace {

struct SqliteBackend {
  platform::posix::registry::SqliteRegistryServices store{":memory:"};
  RegistryServices& Registry() { return store; }
  static void SetVariable(const char* name, const char* value) { setenv(name, value, 1); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Sqlite, RegistryBehaviour, SqliteBackend);
INSTANTIATE_TYPED_TEST_SUITE_P(Sqlite, RegistryFiles, SqliteBackend);

struct CallByCallBackend {
  platform::posix::registry::SqliteRegistryServices store{":memory:"};
  ForwardingRegistry calls{store, false};
  RegistryServices& Registry() { return calls; }
};

INSTANTIATE_TYPED_TEST_SUITE_P(CallByCall, RegistryFiles, CallByCallBackend);

}  // namespace
}  // namespace kelvaron::fakes
