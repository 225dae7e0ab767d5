// The names of modules' files, and the thread's last error.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/constants.h"
#include "platform/posix/common/file_errors.h"
#include "platform/posix/common/thread_last_error.h"
#include "platform/posix/module/linux_module_services.h"
#include "platform/posix/module/loaded_modules.h"

namespace kelvaron::platform::posix {

bool LinuxModuleServices::PathOf(HMODULE module, std::string& path, DWORD& error) {
  if (ModuleRegistry::IsDataFileHandle(module)) {
    // Holding a reference keeps the image alive while its path is copied, even if another thread
    // frees the handle meanwhile.
    std::shared_ptr<const ResourceImage> image = registry_.DataFile(module);
    if (image == nullptr) {
      error = ERROR_MOD_NOT_FOUND;
      return false;
    }
    path = image->Path();
    return true;
  }
  if (module == nullptr) module = ProgramHandle();
  // The handle must be checked against the loader's list first, since LoadedModulePath hands it to
  // the loader, which would follow it.
  if (!IsLoadedModule(module) || !LoadedModulePath(module, path)) {
    error = ERROR_MOD_NOT_FOUND;
    return false;
  }
  return true;
}

DWORD LinuxModuleServices::GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  // A null buffer is accepted with a size of 0; that call ends below with 0 and
  // ERROR_INSUFFICIENT_BUFFER.
  if (lpFilename == nullptr && nSize != 0) {
    SetThreadLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  try {
    std::string path;
    DWORD error = ERROR_SUCCESS;
    if (!PathOf(hModule, path, error)) {
      SetThreadLastError(error);
      return 0;
    }
    // Strictly less, to leave room for the NUL: a path of 10 characters needs nSize to be at least
    // 11.
    if (path.size() < nSize) {
      std::memcpy(lpFilename, path.c_str(), path.size() + 1);
      return static_cast<DWORD>(path.size());
    }
    // Cut to the buffer, NUL included.
    if (nSize > 0) {
      std::memcpy(lpFilename, path.data(), nSize - 1);
      lpFilename[nSize - 1] = '\0';
    }
    SetThreadLastError(ERROR_INSUFFICIENT_BUFFER);
    // A return equal to nSize marks a cut name: "/a/bcd" with nSize 5 leaves "/a/b" and gives 5,
    // while a full copy always gives less than nSize.
    return nSize;
  } catch (const std::bad_alloc&) {
    SetThreadLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
}

DWORD LinuxModuleServices::GetShortPathNameA(LPCSTR lpszLongPath, LPSTR lpszShortPath,
                                             DWORD cchBuffer) {
  if (lpszLongPath == nullptr || (lpszShortPath == nullptr && cchBuffer != 0)) {
    SetThreadLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Linux file names have no short form: an existing path is its own.
  struct stat status {};
  if (::stat(lpszLongPath, &status) != 0) {
    SetThreadLastError(OpenError(errno, lpszLongPath));
    return 0;
  }
  std::size_t length = std::strlen(lpszLongPath);
  // The needed size counts the NUL but the length returned on success does not: a path of 10
  // characters gives 11 for a buffer of 10, and 10 for a buffer of 11. The last error is not set
  // here.
  if (length >= cchBuffer) return static_cast<DWORD>(length + 1);
  // The buffer may be the path itself.
  std::memmove(lpszShortPath, lpszLongPath, length + 1);
  return static_cast<DWORD>(length);
}

DWORD LinuxModuleServices::IdentifyFile(LPCSTR path, FileIdentity* identity) {
  if (path == nullptr || path[0] == '\0' || identity == nullptr) return ERROR_INVALID_PARAMETER;
  // stat follows every link on the way, so the device and the inode are
  // those of the file itself.
  struct stat status {};
  if (::stat(path, &status) != 0) return OpenError(errno, path);
  identity->volume = static_cast<std::uint64_t>(status.st_dev);
  identity->file = static_cast<std::uint64_t>(status.st_ino);
  return ERROR_SUCCESS;
}

DWORD LinuxModuleServices::GetLastError() { return ThreadLastError(); }

void LinuxModuleServices::SetLastError(DWORD dwErrCode) { SetThreadLastError(dwErrCode); }

}  // namespace kelvaron::platform::posix
