#include "tests/clients_win32/class_registration.h"

#include <windows.h>

#include "tests/clients_win32/program_run.h"
#include "tests/clients_win32/registration_stopgap/stopgap_registration.h"

namespace kelvaron::clients {
namespace {

bool ExportsRegistration(const std::string& path) {
  HMODULE module = ::LoadLibraryA(path.c_str());
  if (module == nullptr) return false;
  const bool found = ::GetProcAddress(module, "DllRegisterServer") != nullptr;
  static_cast<void>(::FreeLibrary(module));
  return found;
}

DWORD Regsvr32(const std::string& options) {
  return RunProgram(Quoted(SystemProgram("regsvr32.exe")) + " " + options + " " +
                    Quoted(ModulePath()))
      .exitCode;
}

}  // namespace

std::string ModulePath() { return ProgramFolder() + "Kelvaron.DLL"; }

void RegisterModule() {
  if (ExportsRegistration(ModulePath())) {
    EXPECT_EQ(Regsvr32("/s"), 0u) << ModulePath();
  } else {
    EXPECT_EQ(RegisterClassByHand(ModulePath()), S_OK) << ModulePath();
  }
}

void UnregisterModule() {
  if (ExportsRegistration(ModulePath())) {
    EXPECT_EQ(Regsvr32("/u /s"), 0u) << ModulePath();
  } else {
    UnregisterClassByHand();
  }
}

namespace {
// Registered for every test of this program; gtest owns it.
[[maybe_unused]] ::testing::Environment* const registration =
    ::testing::AddGlobalTestEnvironment(new ClassRegistration);
}  // namespace

}  // namespace kelvaron::clients
