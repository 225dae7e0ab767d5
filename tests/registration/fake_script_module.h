// Module services that hold one script resource (REGISTRY 101) as given,
// count the modules loaded and freed, and fail a chosen step with a chosen
// error, so that RunScriptResource's handling of each shows.
#pragma once

#include <string>

#include "platform/constants.h"
#include "platform/module_services.h"
#include "platform/services.h"

namespace kelvaron::fakes {

using namespace kelvaron::platform;

class FakeScriptModule final : public ModuleServices {
 public:
  enum class Step { kNone, kLoad, kFind, kLoadResource };

  // The resource's bytes; they lie in a larger buffer whose following bytes
  // are not NUL, so that a read past them shows.
  void SetResource(const std::string& bytes);
  Step failing = Step::kNone;
  DWORD error = 0;

  std::string loadedPath;
  std::string typeAsked;
  int loads = 0;
  int frees = 0;

  HMODULE LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) override;
  HMODULE LoadLibraryA(LPCSTR lpLibFileName) override;
  BOOL FreeLibrary(HMODULE hLibModule) override;
  FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) override;
  HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) override;
  HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) override;
  void* LockResource(HGLOBAL hResData) override;
  DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo) override;
  DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) override;
  DWORD GetShortPathNameA(LPCSTR lpszLongPath, LPSTR lpszShortPath, DWORD cchBuffer) override;
  DWORD IdentifyFile(LPCSTR, FileIdentity*) override { return ERROR_CALL_NOT_IMPLEMENTED; }
  DWORD GetLastError() override { return lastError_; }
  void SetLastError(DWORD dwErrCode) override { lastError_ = dwErrCode; }

 private:
  void* Fail() {
    lastError_ = error;
    return nullptr;
  }

  std::string storage_;
  std::size_t size_ = 0;
  DWORD lastError_ = 0;
  char module_ = 0;
  char resource_ = 0;
};

// Services with only the module services replaced, for ScopedServices.
Services WithModules(ModuleServices& modules);

}  // namespace kelvaron::fakes
