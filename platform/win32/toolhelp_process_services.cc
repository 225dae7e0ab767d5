#include "platform/win32/toolhelp_process_services.h"

#include <windows.h>
// The Toolhelp header needs the types that windows.h declares.
#include <tlhelp32.h>

#include <cstring>
#include <type_traits>

#include "platform/process_state.h"

namespace kelvaron::platform {
namespace {

static_assert(sizeof(::PROCESSENTRY32) == sizeof(PROCESSENTRY32));
static_assert(sizeof(::HEAPLIST32) == sizeof(HEAPLIST32));
static_assert(sizeof(::HEAPENTRY32) == sizeof(HEAPENTRY32));
static_assert(sizeof(::PROCESSENTRY32::szExeFile) == sizeof(PROCESSENTRY32::szExeFile));

template <typename Record, typename Ours, typename Theirs>
constexpr bool kIsEither = std::is_same_v<Record, Ours> || std::is_same_v<Record, Theirs>;

// Our records and Windows' have the same fields under the same names, but
// their field types are distinct C++ types (unsigned int against unsigned
// long), so each record is copied field by field, in either direction.
template <typename From, typename To>
void CopyRecord(const From& from, To& to) {
  if constexpr (kIsEither<From, PROCESSENTRY32, ::PROCESSENTRY32>) {
    to.dwSize = from.dwSize;
    to.cntUsage = from.cntUsage;
    to.th32ProcessID = from.th32ProcessID;
    to.th32DefaultHeapID = from.th32DefaultHeapID;
    to.th32ModuleID = from.th32ModuleID;
    to.cntThreads = from.cntThreads;
    to.th32ParentProcessID = from.th32ParentProcessID;
    to.pcPriClassBase = from.pcPriClassBase;
    to.dwFlags = from.dwFlags;
    std::memcpy(to.szExeFile, from.szExeFile, sizeof to.szExeFile);
  } else if constexpr (kIsEither<From, HEAPENTRY32, ::HEAPENTRY32>) {
    to.dwSize = from.dwSize;
    to.hHandle = from.hHandle;
    to.dwAddress = from.dwAddress;
    to.dwBlockSize = from.dwBlockSize;
    to.dwFlags = from.dwFlags;
    to.dwLockCount = from.dwLockCount;
    to.dwResvd = from.dwResvd;
    to.th32ProcessID = from.th32ProcessID;
    to.th32HeapID = from.th32HeapID;
  } else {
    static_assert(kIsEither<From, HEAPLIST32, ::HEAPLIST32>);
    to.dwSize = from.dwSize;
    to.th32ProcessID = from.th32ProcessID;
    to.th32HeapID = from.th32HeapID;
    to.dwFlags = from.dwFlags;
  }
}

// Runs call on a Windows copy of the caller's record (dwSize and all) and
// copies the record back, so that a walk's state survives between calls.
template <typename System, typename Ours, typename Call>
BOOL ThroughSystemRecord(Ours* record, Call call) {
  if (record == nullptr) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  System system{};
  CopyRecord(*record, system);
  BOOL const result = call(&system);
  CopyRecord(system, *record);
  return result;
}

}  // namespace

HANDLE ToolhelpProcessServices::CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID) {
  return ::CreateToolhelp32Snapshot(dwFlags, th32ProcessID);
}

BOOL ToolhelpProcessServices::Process32First(HANDLE hSnapshot, PROCESSENTRY32* lppe) {
  return ThroughSystemRecord<::PROCESSENTRY32>(
      lppe, [hSnapshot](::PROCESSENTRY32* entry) { return ::Process32First(hSnapshot, entry); });
}

BOOL ToolhelpProcessServices::Process32Next(HANDLE hSnapshot, PROCESSENTRY32* lppe) {
  return ThroughSystemRecord<::PROCESSENTRY32>(
      lppe, [hSnapshot](::PROCESSENTRY32* entry) { return ::Process32Next(hSnapshot, entry); });
}

BOOL ToolhelpProcessServices::Heap32ListFirst(HANDLE hSnapshot, HEAPLIST32* lphl) {
  return ThroughSystemRecord<::HEAPLIST32>(
      lphl, [hSnapshot](::HEAPLIST32* list) { return ::Heap32ListFirst(hSnapshot, list); });
}

BOOL ToolhelpProcessServices::Heap32ListNext(HANDLE hSnapshot, HEAPLIST32* lphl) {
  return ThroughSystemRecord<::HEAPLIST32>(
      lphl, [hSnapshot](::HEAPLIST32* list) { return ::Heap32ListNext(hSnapshot, list); });
}

// Wine's Heap32First and Heap32Next are stubs that abort the process; there
// Heap32ListFirst never gives a heap, so a walk never reaches them.
BOOL ToolhelpProcessServices::Heap32First(HEAPENTRY32* lphe, DWORD th32ProcessID,
                                          ULONG_PTR th32HeapID) {
  return ThroughSystemRecord<::HEAPENTRY32>(
      lphe, [=](::HEAPENTRY32* entry) { return ::Heap32First(entry, th32ProcessID, th32HeapID); });
}

BOOL ToolhelpProcessServices::Heap32Next(HEAPENTRY32* lphe) {
  return ThroughSystemRecord<::HEAPENTRY32>(
      lphe, [](::HEAPENTRY32* entry) { return ::Heap32Next(entry); });
}

HANDLE ToolhelpProcessServices::OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle,
                                            DWORD dwProcessId) {
  return ::OpenProcess(dwDesiredAccess, bInheritHandle, dwProcessId);
}

BOOL ToolhelpProcessServices::TerminateProcess(HANDLE hProcess, UINT uExitCode) {
  return ::TerminateProcess(hProcess, uExitCode);
}

// A failed snapshot's INVALID_HANDLE_VALUE comes here too. To Windows that
// value names the current process, so neither it nor nullptr is passed on.
BOOL ToolhelpProcessServices::CloseHandle(HANDLE hObject) {
  if (hObject == nullptr || hObject == INVALID_HANDLE_VALUE) {
    ::SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return ::CloseHandle(hObject);
}

// A process object, and with it its id, lasts while any handle to it is open,
// so the id that an opened handle came from cannot name another process.
BOOL ToolhelpProcessServices::ProcessStillRunning(HANDLE /*hProcess*/) { return TRUE; }

// A handle opened for termination alone may not be waited on, so the ended
// state is asked of the id, which the held handle keeps for this process.
BOOL ToolhelpProcessServices::ProcessHasEnded(HANDLE /*hProcess*/, DWORD dwProcessId) {
  return platform::ProcessHasEnded(dwProcessId) ? TRUE : FALSE;
}

// The snapshot's szExeFile is the base name of the program's file; the
// image's path is read from the process itself.
BOOL ToolhelpProcessServices::ProcessBearsName(HANDLE hProcess, LPCSTR name) {
  char path[MAX_PATH * 4];
  ::DWORD length = sizeof path;
  if (name == nullptr || !::QueryFullProcessImageNameA(hProcess, 0, path, &length)) return FALSE;
  const char* base = path;
  for (const char* at = path; *at != '\0'; at = ::CharNextA(at)) {
    if (*at == '\\' || *at == '/') base = at + 1;
  }
  ::SetLastError(0);
  return ::lstrcmpiA(base, name) == 0;
}

DWORD ToolhelpProcessServices::GetLastError() { return ::GetLastError(); }

// A heap snapshot copies the heap list of the process asked about, and fails
// for want of memory or commit when that list is too large: those errors
// tell of that process. What is this process's own is a handle table or a
// quota that is full, which no later call escapes.
BOOL ToolhelpProcessServices::IsOwnShortage(DWORD error) {
  switch (error) {
    case ERROR_NO_SYSTEM_RESOURCES:
    case ERROR_NOT_ENOUGH_QUOTA:
    case ERROR_TOO_MANY_OPEN_FILES:
      return TRUE;
    default:
      return FALSE;
  }
}

DWORD ToolhelpProcessServices::GetCurrentProcessId() { return ::GetCurrentProcessId(); }

}  // namespace kelvaron::platform
