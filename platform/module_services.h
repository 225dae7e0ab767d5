// Loading modules, and reading the resources that a module carries (the type
// library, the registry script), under the platform's names and with its
// behaviour, so that the same code finds its resources on both targets.
// Needs only the basic types, so that the Windows backend can include it
// beside the Windows headers.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace kelvaron::platform {

using HMODULE = void*;
using HRSRC = void*;
using HGLOBAL = void*;
#if defined(_WIN32) && !defined(_WIN64)
using FARPROC = std::intptr_t(__stdcall*)();
#else
using FARPROC = std::intptr_t (*)();
#endif

// An address from GetProcAddress as the function type it really has. The
// cast goes through void (*)(), which stands for any function type, so that
// the compilers take it without a warning.
template <typename Function>
Function ProcAs(FARPROC proc) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}

// A resource type or name given by its integer id, as the platform passes
// one: a pointer value below 0x10000 is an id, anything else a string.
inline LPCSTR IntResource(WORD id) {
  return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id));
}
inline bool IsIntResource(LPCSTR nameOrId) {
  return (reinterpret_cast<std::uintptr_t>(nameOrId) >> 16) == 0;
}

// Which file a path reaches, the same whatever path reaches it: through a
// link, in its short or its long form, in other capitals where the file
// system ignores case. Two paths name one file when their identities are
// equal.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// Each call behaves as its namesake of the platform. A call that fails sets
// the calling thread's last error, which GetLastError gives back; one that
// succeeds may leave it as it was.
class ModuleServices {
 public:
  virtual ~ModuleServices() = default;

  // With LOAD_LIBRARY_AS_DATAFILE the module's file is read as data (none of
  // its code runs) for its resources; without it the module is loaded to
  // run. reserved is nullptr. Gives nullptr on failure.
  virtual HMODULE LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) = 0;
  virtual HMODULE LoadLibraryA(LPCSTR lpLibFileName) = 0;
  // Gives back a handle from either kind of loading.
  virtual BOOL FreeLibrary(HMODULE hLibModule) = 0;
  // lpProcName is a name; nullptr when the module exports none such.
  virtual FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) = 0;

  // The resource of type lpType called lpName in hModule (nullptr: the
  // program's own file). Either is a string or an IntResource id; a string
  // "#" followed by digits also names an id. Of the resource's languages,
  // U.S. English comes first, else the first one the module holds.
  virtual HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) = 0;
  virtual HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) = 0;
  // The resource's first byte; valid while the module stays loaded.
  virtual void* LockResource(HGLOBAL hResData) = 0;
  // The resource's size in bytes, 0 on failure.
  virtual DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo) = 0;

  // The full path of the module's file (nullptr: the program's). When nSize
  // is too small the path is cut to nSize - 1 bytes and a NUL, the result is
  // nSize and the last error ERROR_INSUFFICIENT_BUFFER; otherwise the result
  // is the length without the NUL, 0 on failure.
  virtual DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) = 0;
  // The short form of an existing file's path: the length written without
  // the NUL, or, when cchBuffer is too small, the size needed with the NUL
  // (nothing written); 0 on failure.
  virtual DWORD GetShortPathNameA(LPCSTR lpszLongPath, LPSTR lpszShortPath, DWORD cchBuffer) = 0;

  // Not the platform's: the identity of the existing file or folder at
  // path, following links. ERROR_SUCCESS with *identity; else the reason,
  // with *identity unchanged: ERROR_FILE_NOT_FOUND where the file is not
  // there, ERROR_PATH_NOT_FOUND where a folder on its way is not; any other
  // error (ERROR_ACCESS_DENIED, ERROR_BAD_NETPATH, ...) where the file may
  // be there but cannot be asked.
  virtual DWORD IdentifyFile(LPCSTR path, FileIdentity* identity) = 0;

  virtual DWORD GetLastError() = 0;
  virtual void SetLastError(DWORD dwErrCode) = 0;
};

// The module that holds address (code or data of a loaded module), without
// a reference of its own: valid while that module stays loaded, and never
// given to FreeLibrary. nullptr when no module holds it. Lets a module name
// its own handle, to read its own resources.
HMODULE ModuleOfAddress(const void* address);

}  // namespace kelvaron::platform
