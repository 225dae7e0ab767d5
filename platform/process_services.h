// Process and heap snapshots (the Toolhelp operations) and process control,
// behind an interface of our own so that tests can script every answer.
#pragma once

#include "platform/types.h"

namespace kelvaron::platform {

// The snapshot records, laid out as on 32-bit Windows (296, 16 and 36 bytes
// there); callers set dwSize to sizeof the record before every call that
// fills one.
struct PROCESSENTRY32 {
  DWORD dwSize;
  DWORD cntUsage;
  DWORD th32ProcessID;
  ULONG_PTR th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  CHAR szExeFile[260];
};

struct HEAPLIST32 {
  SIZE_T dwSize;
  DWORD th32ProcessID;
  ULONG_PTR th32HeapID;
  DWORD dwFlags;
};

struct HEAPENTRY32 {
  SIZE_T dwSize;
  HANDLE hHandle;
  ULONG_PTR dwAddress;
  SIZE_T dwBlockSize;
  DWORD dwFlags;
  DWORD dwLockCount;
  DWORD dwResvd;
  DWORD th32ProcessID;
  ULONG_PTR th32HeapID;
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(PROCESSENTRY32) == 296);
static_assert(sizeof(HEAPLIST32) == 16);
static_assert(sizeof(HEAPENTRY32) == 36);
#endif

class ProcessServices {
 public:
  virtual ~ProcessServices() = default;

  // A snapshot handle, or INVALID_HANDLE_VALUE; either is passed to
  // CloseHandle.
  virtual HANDLE CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID) = 0;
  virtual BOOL Process32First(HANDLE hSnapshot, PROCESSENTRY32* lppe) = 0;
  virtual BOOL Process32Next(HANDLE hSnapshot, PROCESSENTRY32* lppe) = 0;
  virtual BOOL Heap32ListFirst(HANDLE hSnapshot, HEAPLIST32* lphl) = 0;
  virtual BOOL Heap32ListNext(HANDLE hSnapshot, HEAPLIST32* lphl) = 0;
  virtual BOOL Heap32First(HEAPENTRY32* lphe, DWORD th32ProcessID, ULONG_PTR th32HeapID) = 0;
  virtual BOOL Heap32Next(HEAPENTRY32* lphe) = 0;

  // A handle that allows termination, or none (nullptr).
  virtual HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId) = 0;
  // Non-zero when the process was made to end.
  virtual BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode) = 0;
  virtual BOOL CloseHandle(HANDLE hObject) = 0;

  // Non-zero while the id of the process behind an opened handle still names
  // it: while it runs, and on Linux also once it has ended until its parent
  // collects it (ProcessHasEnded tells that). Where a held handle pins the id
  // (Windows) this is always non-zero.
  virtual BOOL ProcessStillRunning(HANDLE hProcess) = 0;

  // Non-zero when the process that hProcess was opened for, by the id
  // dwProcessId, has ended: also when it still waits for its parent to
  // collect it (a zombie on Linux, which may still be opened and signalled)
  // or another handle keeps its object (Windows), and for a handle that is
  // no opened process. Zero while it runs.
  virtual BOOL ProcessHasEnded(HANDLE hProcess, DWORD dwProcessId) = 0;

  // Non-zero when the process behind an opened handle (one opened with
  // PROCESS_QUERY_LIMITED_INFORMATION will do) bears the executable name
  // name, case aside, as a process snapshot would give it; read from that
  // process alone, with no snapshot of all. Zero when it bears another name
  // (the last error is then 0) or its name cannot be read.
  virtual BOOL ProcessBearsName(HANDLE hProcess, LPCSTR name) = 0;

  // The error that the last failing call of these services left on the
  // calling thread: ERROR_NO_MORE_FILES when a walk came to its end.
  virtual DWORD GetLastError() = 0;

  // Non-zero when error, as GetLastError gave it after one of these calls
  // failed, was a shortage of the calling process itself (no memory or no
  // file descriptor left for its own reading), which fails the same calls
  // for every process asked about next; zero when it tells of the process
  // asked about (it has ended, may not be read, or its lists are too large
  // to copy). Each backend knows which of its errors are which.
  virtual BOOL IsOwnShortage(DWORD error) = 0;

  // The id of the process that this code runs in, as the snapshots give it.
  virtual DWORD GetCurrentProcessId() = 0;
};

}  // namespace kelvaron::platform
