/*
 * Passes module, resource and path calls straight to kernel32, changing only the types of handles
 * and function pointers. A resource is reached in steps: FindResourceA gives the handle that
 * LoadResource and SizeofResource take with the same module, and LockResource turns LoadResource's
 * result into a pointer. Failures show in the return value and the thread's last error, which must
 * be read before another call changes it.
 */
#include "platform/win32/windows_module_services.h"

#include <windows.h>

namespace kelvaron::platform {
namespace {

// Our handle types are untyped pointers; Windows' are pointers to distinct
// incomplete types.
::HMODULE NativeModule(HMODULE module) { return static_cast<::HMODULE>(module); }
::HRSRC NativeResource(HRSRC resource) { return static_cast<::HRSRC>(resource); }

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

DWORD WindowsModuleServices::GetLastError() { return ::GetLastError(); }

void WindowsModuleServices::SetLastError(DWORD dwErrCode) { ::SetLastError(dwErrCode); }

}  // namespace kelvaron::platform
