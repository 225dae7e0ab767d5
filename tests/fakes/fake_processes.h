// A scripted source of processes and heaps standing in for the platform's
// snapshots and process control. It hands out handles of its own, counts
// every call and keeps track of every handle still open.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/process_services.h"

namespace kelvaron::fakes {

using namespace kelvaron::platform;

struct FakeBlock {
  std::uint64_t size;
  DWORD flags;
};

struct FakeHeap {
  ULONG_PTR id;
  std::vector<FakeBlock> blocks;
  bool firstBlockFails = false;
  // Heap32Next fails after this many further blocks (-1: never).
  int nextFailsAfter = -1;
};

struct FakeProcess {
  DWORD id;
  std::string name;
  std::vector<FakeHeap> heaps;
  bool openable = true;
  // An open that asks to read its name (PROCESS_QUERY_LIMITED_INFORMATION)
  // is refused, while one for termination alone is granted.
  bool queryRefused = false;
  bool terminable = true;
  bool heapListReadable = true;
  // When not 0, taking this process's heap snapshot fails with this error.
  DWORD heapSnapshotError = 0;
  // When not 0, a process walk that reaches this entry fails with this error.
  DWORD listingError = 0;
  // What befalls the process once a process snapshot has delivered it: it
  // ends, or its id is taken by a new process of another name.
  bool endsAfterListing = false;
  std::string nameAfterListing = {};
  // Ended, but still there until its parent collects it: listed, opened,
  // signalled and ended again as if it ran, as a zombie is on Linux; only
  // ProcessHasEnded tells.
  bool ended = false;
  // Ends once its heap list has been walked to the end, between its blocks
  // being read and the check that it still runs.
  bool endsDuringHeapWalk = false;
};

class FakeProcesses : public ProcessServices {
 public:
  // The processes in snapshot order.
  std::vector<FakeProcess> processes;
  // Each CreateToolhelp32Snapshot call is numbered from 1; listed numbers fail.
  std::vector<int> failingSnapshots;
  // What GetCurrentProcessId gives: the process the test stands in.
  DWORD currentProcessId = 0;
  // The errors that IsOwnShortage calls the caller's own shortage; by
  // default those that the Linux backend calls so.
  std::vector<DWORD> ownShortages = {static_cast<DWORD>(ERROR_TOO_MANY_OPEN_FILES),
                                     static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY)};

  // What happened.
  int snapshotsTaken = 0;
  int processNamesRead = 0;
  std::vector<DWORD> opened;      // ids opened with the right to end them
  std::vector<DWORD> openAccess;  // the rights asked for by each of those
  std::vector<DWORD> terminated;
  std::vector<DWORD> terminationExitCodes;
  int closedHandles = 0;
  int badSizes = 0;            // calls whose record size was not set
  std::vector<DWORD> queried;  // ids opened for PROCESS_QUERY_LIMITED_INFORMATION
  DWORD lastError = 0;

  // Handles that were handed out and not yet closed.
  int OpenHandles() const { return static_cast<int>(handles_.size()); }

  FakeProcess* Find(DWORD id);
  void Remove(DWORD id);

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
  DWORD GetLastError() override { return lastError; }
  BOOL IsOwnShortage(DWORD error) override;
  DWORD GetCurrentProcessId() override { return currentProcessId; }

 private:
  struct Handle {
    enum Kind { kProcessSnapshot, kHeapSnapshot, kProcess } kind;
    std::vector<FakeProcess> picture;  // snapshot of the processes when taken
    DWORD processId = 0;
    DWORD access = 0;  // of a process handle
    std::size_t position = 0;
  };
  HANDLE Add(Handle handle);
  Handle* Lookup(HANDLE handle, Handle::Kind kind);
  BOOL Fail(DWORD error);
  BOOL DeliverProcess(Handle& snapshot, PROCESSENTRY32* entry);
  BOOL DeliverHeap(Handle& snapshot, HEAPLIST32* list);
  BOOL DeliverBlock(HEAPENTRY32* entry);
  const FakeHeap* FindHeap(DWORD processId, ULONG_PTR heapId);

  std::map<std::uintptr_t, Handle> handles_;
  std::uintptr_t nextHandle_ = 0x100;
};

}  // namespace kelvaron::fakes
