#include "tests/clients_win32/class_registration.h"

#include <windows.h>

#include "tests/support_win32/program_run.h"

namespace kelvaron::clients {
namespace {

DWORD Regsvr32(const std::string& options) {
  return RunProgram(Quoted(SystemProgram("regsvr32.exe")) + " " + options + " " +
                    Quoted(ModulePath()))
      .exitCode;
}

}  // namespace

std::string ModulePath() { return ProgramFolder() + "Kelvaron.DLL"; }

void RegisterModule() { EXPECT_EQ(Regsvr32("/s"), 0u) << ModulePath(); }

// A failure is recorded without stopping the test that called.
void UnregisterModule() { EXPECT_EQ(Regsvr32("/u /s"), 0u) << ModulePath(); }

namespace {
// Registered for every test of this program; gtest owns it.
[[maybe_unused]] ::testing::Environment* const kRegistration =
    ::testing::AddGlobalTestEnvironment(new ClassRegistration);
}  // namespace

}  // namespace kelvaron::clients
