// The process services of Windows: Toolhelp snapshots of processes and heaps,
// and opening and ending processes, straight from kernel32.
#pragma once

#include "platform/process_services.h"

namespace kelvaron::platform {

class ToolhelpProcessServices final : public ProcessServices {
 public:
  HANDLE CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID) override;
  BOOL Process32First(HANDLE hSnapshot, PROCESSENTRY32* lppe) override;
  BOOL Process32Next(HANDLE hSnapshot, PROCESSENTRY32* lppe) override;
  BOOL Heap32ListFirst(HANDLE hSnapshot, HEAPLIST32* lphl) override;
  BOOL Heap32ListNext(HANDLE hSnapshot, HEAPLIST32* lphl) override;
  BOOL Heap32First(HEAPENTRY32* lphe, DWORD th32ProcessID, ULONG_PTR th32HeapID) override;
  BOOL Heap32Next(HEAPENTRY32* lphe) override;

  HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId) override;
  BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode) override;
  BOOL CloseHandle(HANDLE hObject) override;
  BOOL ProcessStillRunning(HANDLE hProcess) override;
  BOOL ProcessHasEnded(HANDLE hProcess, DWORD dwProcessId) override;
  BOOL ProcessBearsName(HANDLE hProcess, LPCSTR name) override;
  DWORD GetLastError() override;
  BOOL IsOwnShortage(DWORD error) override;
  DWORD GetCurrentProcessId() override;
};

}  // namespace kelvaron::platform
