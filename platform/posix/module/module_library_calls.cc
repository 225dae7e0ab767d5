// Loading and freeing modules: files read as data for their resources, and
// shared objects loaded to run.
#include <dlfcn.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/constants.h"
#include "platform/posix/common/bool_result.h"
#include "platform/posix/common/thread_last_error.h"
#include "platform/posix/module/absolute_path.h"
#include "platform/posix/module/automation_library.h"
#include "platform/posix/module/linux_module_services.h"
#include "platform/posix/module/loaded_modules.h"

namespace kelvaron::platform::posix {
namespace {

HMODULE Fail(DWORD error) {
  SetThreadLastError(error);
  return nullptr;
}

// Why dlopen failed, as an error number: the loader names the system's
// reason only in its message, in the words of strerror, and a want of
// descriptors or memory is not a module that is missing.
DWORD LoadFailure() {
  const char* message = ::dlerror();
  if (message != nullptr) {
    for (const int cause : {EMFILE, ENFILE}) {
      if (std::strstr(message, std::strerror(cause)) != nullptr) return ERROR_TOO_MANY_OPEN_FILES;
    }
    if (std::strstr(message, std::strerror(ENOMEM)) != nullptr) return ERROR_NOT_ENOUGH_MEMORY;
  }
  return ERROR_MOD_NOT_FOUND;
}

DWORD DataFileError(const ImageLoad& load) {
  return load.fault == ImageFault::kFile ? load.fileError : ERROR_BAD_EXE_FORMAT;
}

}  // namespace

HMODULE LinuxModuleServices::LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
  if (lpLibFileName == nullptr || hFile != nullptr || (dwFlags & ~LOAD_LIBRARY_AS_DATAFILE) != 0) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  if ((dwFlags & LOAD_LIBRARY_AS_DATAFILE) == 0) return LoadLibraryA(lpLibFileName);
  try {
    ImageLoad load = ResourceImage::Load(lpLibFileName, AbsolutePath(lpLibFileName));
    if (load.fault != ImageFault::kNone) return Fail(DataFileError(load));
    return registry_.AddDataFile(std::move(load.image));
  } catch (const std::bad_alloc&) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

HMODULE LinuxModuleServices::LoadLibraryA(LPCSTR lpLibFileName) {
  if (lpLibFileName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (lpLibFileName[0] == '\0') return Fail(ERROR_MOD_NOT_FOUND);
  if (IsAutomationLibraryName(lpLibFileName)) return LoadAutomationLibrary();
  try {
    // A path with a folder in it is opened by its full path, which the
    // loader then keeps as the module's name; a bare name is searched for
    // where the loader searches.
    std::string path = std::strchr(lpLibFileName, '/') != nullptr ? AbsolutePath(lpLibFileName)
                                                                  : std::string(lpLibFileName);
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) return Fail(LoadFailure());
    return module;
  } catch (const std::bad_alloc&) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

BOOL LinuxModuleServices::FreeLibrary(HMODULE hLibModule) {
  if (ModuleRegistry::IsDataFileHandle(hLibModule)) {
    if (registry_.RemoveDataFile(hLibModule)) return kTrue;
  } else if (IsLoadedModule(hLibModule)) {
    if (::dlclose(hLibModule) == 0) {
      // The resources read from its file go with the module's last reference.
      if (!IsLoadedModule(hLibModule)) registry_.ForgetModuleImage(hLibModule);
      return kTrue;
    }
  }
  SetThreadLastError(ERROR_INVALID_HANDLE);
  return kFalse;
}

FARPROC LinuxModuleServices::GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  // Shared objects export names only, and a file read as data has no code.
  if (lpProcName == nullptr || IsIntResource(lpProcName) ||
      ModuleRegistry::IsDataFileHandle(hModule)) {
    SetThreadLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  HMODULE module = hModule != nullptr ? hModule : ProgramHandle();
  if (!IsLoadedModule(module)) {
    SetThreadLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (FARPROC entry = AutomationLibraryEntry(module, lpProcName); entry != nullptr) return entry;
  void* address = ::dlsym(module, lpProcName);
  if (address == nullptr) {
    SetThreadLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(address);
}

}  // namespace kelvaron::platform::posix
