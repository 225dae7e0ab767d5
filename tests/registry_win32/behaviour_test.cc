// The registry's shared cases, and those of .reg files, on the system's own registry, under a
// scratch key of this program's that goes after each case.
#include <gtest/gtest.h>
#include <process.h>

#include <atomic>
#include <string>

#include "platform/win32/windows_registry_services.h"
#include "tests/cases/command/registry_file_cases.h"
#include "tests/cases/registry_behaviour_cases.h"
#include "tests/registry_win32/environment.h"

namespace kelvaron::fakes {

std::string UniqueScratchName() {
  static std::atomic<int> count{0};
  return std::to_string(_getpid()) + "-" + std::to_string(count++);
}

namespace {

struct SystemBackend {
  WindowsRegistryServices system;
  RegistryServices& Registry() { return system; }
  static void SetVariable(const char* name, const char* value) { SetProcessVariable(name, value); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(System, RegistryBehaviour, SystemBackend);
INSTANTIATE_TYPED_TEST_SUITE_P(System, RegistryFiles, SystemBackend);

}  // namespace
}  // namespace kelvaron::fakes
