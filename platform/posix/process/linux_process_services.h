// The process services on Linux: snapshots read from /proc, process control
// through process descriptors, all behind handles of one handle table.
#pragma once

#include <memory>
#include <mutex>

#include "platform/posix/process/handle_table.h"
#include "platform/posix/process/heap_layout.h"
#include "platform/posix/process/proc_files.h"
#include "platform/process_services.h"

namespace kelvaron::platform::posix {

class LinuxProcessServices final : public ProcessServices {
 public:
  // snapshot_calls.cc
  HANDLE CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID) override;
  BOOL Process32First(HANDLE hSnapshot, PROCESSENTRY32* lppe) override;
  BOOL Process32Next(HANDLE hSnapshot, PROCESSENTRY32* lppe) override;
  BOOL CloseHandle(HANDLE hObject) override;
  DWORD GetLastError() override;

  // heap_calls.cc
  BOOL Heap32ListFirst(HANDLE hSnapshot, HEAPLIST32* lphl) override;
  BOOL Heap32ListNext(HANDLE hSnapshot, HEAPLIST32* lphl) override;
  BOOL Heap32First(HEAPENTRY32* lphe, DWORD th32ProcessID, ULONG_PTR th32HeapID) override;
  BOOL Heap32Next(HEAPENTRY32* lphe) override;

  // process_control_calls.cc
  HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId) override;
  BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode) override;
  BOOL ProcessStillRunning(HANDLE hProcess) override;
  BOOL ProcessHasEnded(HANDLE hProcess, DWORD dwProcessId) override;
  BOOL ProcessBearsName(HANDLE hProcess, LPCSTR name) override;
  DWORD GetCurrentProcessId() override;

  // process_errors.cc
  BOOL IsOwnShortage(DWORD error) override;

  // The number of open handles.
  std::size_t OpenHandles() const { return handles_.Size(); }

 private:
  // The heaps of process id that hold heap: those of a snapshot that has
  // read them, else read afresh; nullptr when there are none.
  std::shared_ptr<const HeapLayout> HeapsHolding(DWORD id, ULONG_PTR heap);

  // The /proc files of the snapshots alive now, or new ones when there are
  // none; nullptr when /proc cannot be opened.
  std::shared_ptr<ProcFiles> SharedProcFiles();

  HandleTable handles_;
  std::mutex procFilesMutex_;
  std::weak_ptr<ProcFiles> procFiles_;
};

}  // namespace kelvaron::platform::posix
