/*
 * Answers the module calls from memory, with the addresses of its own members as handles, which
 * FindResourceA, LoadResource and FreeLibrary check when they come back. A test sets the bytes and
 * the failing step before the run. The chosen step then returns null and sets the last error; the
 * other steps go on as usual.
 */
#include "tests/registration/fake_script_module.h"

#include <gtest/gtest.h>

#include "platform/constants.h"
#include "platform/services.h"

namespace kelvaron::fakes {

void FakeScriptModule::SetResource(const std::string& bytes) {
  // The padding is stored but left out of size_, so only SizeofResource tells a reader where the
  // script ends.
  storage_ = bytes + std::string(64, 'x');
  size_ = bytes.size();
}

HMODULE FakeScriptModule::LoadLibraryExA(LPCSTR lpLibFileName, HANDLE, DWORD dwFlags) {
  EXPECT_EQ(dwFlags, LOAD_LIBRARY_AS_DATAFILE);
  loadedPath = lpLibFileName;
  // Returns before the count, so a failed load calls for no matching FreeLibrary.
  if (failing == Step::kLoad) return static_cast<HMODULE>(Fail());
  ++loads;
  return &module_;
}

HMODULE FakeScriptModule::LoadLibraryA(LPCSTR) {
  ADD_FAILURE() << "a script's module is never loaded to run";
  return nullptr;
}

BOOL FakeScriptModule::FreeLibrary(HMODULE hLibModule) {
  EXPECT_EQ(hLibModule, &module_);
  ++frees;
  // Freeing may change the last error; the error reported is the one before.
  lastError_ = 0;
  return 1;
}

FARPROC FakeScriptModule::GetProcAddress(HMODULE, LPCSTR) { return nullptr; }

HRSRC FakeScriptModule::FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  EXPECT_EQ(hModule, &module_);
  EXPECT_TRUE(IsIntResource(lpName));
  EXPECT_EQ(lpName, IntResource(101));
  // Only recorded, for a test to compare; the name is checked here.
  typeAsked = lpType;
  if (failing == Step::kFind) return Fail();
  return &resource_;
}

HGLOBAL FakeScriptModule::LoadResource(HMODULE, HRSRC hResInfo) {
  EXPECT_EQ(hResInfo, &resource_);
  if (failing == Step::kLoadResource) return Fail();
  return storage_.data();
}

// LoadResource has already given the address of the bytes as the handle.
void* FakeScriptModule::LockResource(HGLOBAL hResData) { return hResData; }

DWORD FakeScriptModule::SizeofResource(HMODULE, HRSRC) { return static_cast<DWORD>(size_); }

DWORD FakeScriptModule::GetModuleFileNameA(HMODULE, LPSTR, DWORD) { return 0; }

DWORD FakeScriptModule::GetShortPathNameA(LPCSTR, LPSTR, DWORD) { return 0; }

Services WithModules(ModuleServices& modules) {
  Services services{};
  services.modules = &modules;
  return services;
}

}  // namespace kelvaron::fakes
