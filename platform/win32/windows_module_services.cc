#include "platform/win32/windows_module_services.h"

#include <windows.h>

#include <cstdint>

#include "platform/unique_resource.h"

namespace kelvaron::platform {
namespace {

// Our handle types are untyped pointers; Windows' are pointers to distinct
// incomplete types.
::HMODULE NativeModule(HMODULE module) { return static_cast<::HMODULE>(module); }
::HRSRC NativeResource(HRSRC resource) { return static_cast<::HRSRC>(resource); }

struct CloseFileHandle {
  void operator()(::HANDLE file) const { static_cast<void>(::CloseHandle(file)); }
};

// A file opened for its attributes only, closed on every path. A failed
// open is never held.
using OpenedFile = UniqueResource<::HANDLE, CloseFileHandle>;

}  // namespace

HMODULE WindowsModuleServices::LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
  return ::LoadLibraryExA(lpLibFileName, hFile, dwFlags);
}

HMODULE WindowsModuleServices::LoadLibraryA(LPCSTR lpLibFileName) {
  return ::LoadLibraryA(lpLibFileName);
}

BOOL WindowsModuleServices::FreeLibrary(HMODULE hLibModule) {
  return ::FreeLibrary(NativeModule(hLibModule));
}

FARPROC WindowsModuleServices::GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  return reinterpret_cast<FARPROC>(::GetProcAddress(NativeModule(hModule), lpProcName));
}

HRSRC WindowsModuleServices::FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  return ::FindResourceA(NativeModule(hModule), lpName, lpType);
}

HGLOBAL WindowsModuleServices::LoadResource(HMODULE hModule, HRSRC hResInfo) {
  return ::LoadResource(NativeModule(hModule), NativeResource(hResInfo));
}

void* WindowsModuleServices::LockResource(HGLOBAL hResData) { return ::LockResource(hResData); }

DWORD WindowsModuleServices::SizeofResource(HMODULE hModule, HRSRC hResInfo) {
  return ::SizeofResource(NativeModule(hModule), NativeResource(hResInfo));
}

// A path that does not fit is cut, and the return value is then nSize itself, not the length
// needed.
DWORD WindowsModuleServices::GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  return ::GetModuleFileNameA(NativeModule(hModule), lpFilename, nSize);
}

// When the buffer is too small, the return value is the size needed with the NUL, so a result
// above cchBuffer means nothing usable was written.
DWORD WindowsModuleServices::GetShortPathNameA(LPCSTR lpszLongPath, LPSTR lpszShortPath,
                                               DWORD cchBuffer) {
  return ::GetShortPathNameA(lpszLongPath, lpszShortPath, cchBuffer);
}

DWORD WindowsModuleServices::IdentifyFile(LPCSTR path, FileIdentity* identity) {
  if (path == nullptr || path[0] == '\0' || identity == nullptr) return ERROR_INVALID_PARAMETER;
  // No access asked: the file's attributes can be read even where its
  // contents cannot, and a module loaded to run may be opened beside its
  // loader. Backup semantics let a folder be opened too.
  ::HANDLE opened = ::CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return ::GetLastError();
  const OpenedFile file(opened);
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(file.Get(), &information)) return ::GetLastError();
  identity->volume = information.dwVolumeSerialNumber;
  identity->file =
      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
  return ERROR_SUCCESS;
}

DWORD WindowsModuleServices::GetLastError() { return ::GetLastError(); }

void WindowsModuleServices::SetLastError(DWORD dwErrCode) { ::SetLastError(dwErrCode); }

}  // namespace kelvaron::platform
