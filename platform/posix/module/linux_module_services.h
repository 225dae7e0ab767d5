// The module services on Linux. A module file read as data is an ELF file
// whose .kelvaron_res section holds the compiled .res file of the Windows
// build; its resources are read from there, and no code of it runs. A module
// loaded to run is a shared object opened with dlopen, whose resources are
// read the same way from its file. Every failure sets the thread's last
// error.
#pragma once

#include <memory>
#include <string>

#include "platform/module_services.h"
#include "platform/posix/module/module_registry.h"

namespace kelvaron::platform::posix {

class LinuxModuleServices final : public ModuleServices {
 public:
  // module_library_calls.cc
  HMODULE LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) override;
  HMODULE LoadLibraryA(LPCSTR lpLibFileName) override;
  BOOL FreeLibrary(HMODULE hLibModule) override;
  FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) override;

  // module_resource_calls.cc
  HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) override;
  HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) override;
  void* LockResource(HGLOBAL hResData) override;
  DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo) override;

  // module_name_calls.cc
  DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) override;
  DWORD GetShortPathNameA(LPCSTR lpszLongPath, LPSTR lpszShortPath, DWORD cchBuffer) override;
  DWORD IdentifyFile(LPCSTR path, FileIdentity* identity) override;
  DWORD GetLastError() override;
  void SetLastError(DWORD dwErrCode) override;

  // The number of files read as data and not yet freed.
  std::size_t OpenDataFiles() const { return registry_.DataFileCount(); }

 private:
  // The image that holds the resources of module (nullptr: the program), or
  // nullptr with the error in error. Throws std::bad_alloc when memory is
  // short.
  std::shared_ptr<const ResourceImage> ImageOf(HMODULE module, DWORD& error);
  // The path that module goes by; false with the error in error.
  bool PathOf(HMODULE module, std::string& path, DWORD& error);

  ModuleRegistry registry_;
};

}  // namespace kelvaron::platform::posix
