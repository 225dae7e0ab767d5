// Module services that pass every call on to others (by default the
// system's own), for fakes that change only a few calls.
#pragma once

#include "platform/module_services.h"
#include "platform/services.h"

namespace kelvaron::fakes {

using namespace kelvaron::platform;

class ForwardingModules : public ModuleServices {
 public:
  explicit ForwardingModules(ModuleServices& inner = *SystemServices().modules) : inner_(inner) {}

  HMODULE LoadLibraryExA(LPCSTR name, HANDLE file, DWORD flags) override {
    return inner_.LoadLibraryExA(name, file, flags);
  }
  HMODULE LoadLibraryA(LPCSTR name) override { return inner_.LoadLibraryA(name); }
  BOOL FreeLibrary(HMODULE module) override { return inner_.FreeLibrary(module); }
  FARPROC GetProcAddress(HMODULE module, LPCSTR name) override {
    return inner_.GetProcAddress(module, name);
  }
  HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) override {
    return inner_.FindResourceA(module, name, type);
  }
  HGLOBAL LoadResource(HMODULE module, HRSRC resource) override {
    return inner_.LoadResource(module, resource);
  }
  void* LockResource(HGLOBAL data) override { return inner_.LockResource(data); }
  DWORD SizeofResource(HMODULE module, HRSRC resource) override {
    return inner_.SizeofResource(module, resource);
  }
  DWORD GetModuleFileNameA(HMODULE module, LPSTR name, DWORD size) override {
    return inner_.GetModuleFileNameA(module, name, size);
  }
  DWORD GetShortPathNameA(LPCSTR path, LPSTR shortPath, DWORD size) override {
    return inner_.GetShortPathNameA(path, shortPath, size);
  }
  DWORD IdentifyFile(LPCSTR path, FileIdentity* identity) override {
    return inner_.IdentifyFile(path, identity);
  }
  DWORD GetLastError() override { return inner_.GetLastError(); }
  void SetLastError(DWORD error) override { inner_.SetLastError(error); }

 private:
  ModuleServices& inner_;
};

}  // namespace kelvaron::fakes
