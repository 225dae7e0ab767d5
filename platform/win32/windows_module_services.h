// The module services of Windows: the loader's and the resource calls of
// kernel32, as they are.
#pragma once

#include "platform/module_services.h"

namespace kelvaron::platform {

class WindowsModuleServices final : public ModuleServices {
 public:
  HMODULE LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) override;
  HMODULE LoadLibraryA(LPCSTR lpLibFileName) override;
  BOOL FreeLibrary(HMODULE hLibModule) override;
  FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) override;

  // The name and type may each be an integer id carried in the pointer instead of a string, so
  // they cannot simply be read as text.
  HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) override;
  HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) override;
  void* LockResource(HGLOBAL hResData) override;
  DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo) override;

  DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) override;
  DWORD GetShortPathNameA(LPCSTR lpszLongPath, LPSTR lpszShortPath, DWORD cchBuffer) override;
  DWORD IdentifyFile(LPCSTR path, FileIdentity* identity) override;
  DWORD GetLastError() override;
  void SetLastError(DWORD dwErrCode) override;
};

}  // namespace kelvaron::platform
