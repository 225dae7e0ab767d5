#include "tests/fakes/fake_processes.h"

#include <algorithm>
#include <cstring>

#include "platform/ansi_text.h"
#include "platform/constants.h"

namespace kelvaron::fakes {

// The pointer goes into the processes vector, so adding or removing a process can invalidate it;
// use it at once.
FakeProcess* FakeProcesses::Find(DWORD id) {
  for (auto& process : processes) {
    if (process.id == id) return &process;
  }
  return nullptr;
}

void FakeProcesses::Remove(DWORD id) {
  std::erase_if(processes, [id](const FakeProcess& p) { return p.id == id; });
}

// Values run 0x100, 0x104, 0x108 and are never reused, so a handle that was closed stays invalid
// instead of naming a newer object.
HANDLE FakeProcesses::Add(Handle handle) {
  const std::uintptr_t value = nextHandle_;
  nextHandle_ += 4;
  handles_.emplace(value, std::move(handle));
  return reinterpret_cast<HANDLE>(value);
}

// A handle of another kind gives null just as an unknown one does, so a process handle cannot be
// walked as a snapshot.
FakeProcesses::Handle* FakeProcesses::Lookup(HANDLE handle, Handle::Kind kind) {
  auto found = handles_.find(reinterpret_cast<std::uintptr_t>(handle));
  if (found == handles_.end() || found->second.kind != kind) return nullptr;
  return &found->second;
}

BOOL FakeProcesses::Fail(DWORD error) {
  lastError = error;
  return 0;
}

HANDLE FakeProcesses::CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID) {
  ++snapshotsTaken;
  if (std::find(failingSnapshots.begin(), failingSnapshots.end(), snapshotsTaken) !=
      failingSnapshots.end()) {
    lastError = ERROR_NOT_ENOUGH_MEMORY;
    return INVALID_HANDLE_VALUE;
  }
  Handle snapshot{};
  // Without a process id or without the heap flag, the call yields a process snapshot.
  if (th32ProcessID == 0 || (dwFlags & TH32CS_SNAPHEAPLIST) == 0) {
    snapshot.kind = Handle::kProcessSnapshot;
    snapshot.picture = processes;
  } else {
    const FakeProcess* process = Find(th32ProcessID);
    DWORD error = process == nullptr ? ERROR_INVALID_PARAMETER : process->heapSnapshotError;
    // A process that was not found always yields an error here, so process is not null below.
    if (error != 0) {
      lastError = error;
      return INVALID_HANDLE_VALUE;
    }
    snapshot.kind = Handle::kHeapSnapshot;
    snapshot.processId = th32ProcessID;
    // An unreadable heap list still gives a valid handle; the picture stays empty, and DeliverHeap
    // then reports access denied.
    if (process->heapListReadable) snapshot.picture.push_back(*process);
  }
  return Add(std::move(snapshot));
}

BOOL FakeProcesses::DeliverProcess(Handle& snapshot, PROCESSENTRY32* entry) {
  if (entry->dwSize != sizeof(PROCESSENTRY32)) ++badSizes;
  if (snapshot.position >= snapshot.picture.size()) return Fail(ERROR_NO_MORE_FILES);
  const FakeProcess& process = snapshot.picture[snapshot.position];
  // The position has not moved yet, so a further Process32Next fails on the same entry again.
  if (process.listingError != 0) return Fail(process.listingError);
  ++snapshot.position;
  // Only the live list changes here. The entry being delivered belongs to the snapshot's copy, so
  // process stays valid after Remove and the old name is still the one reported.
  if (process.endsAfterListing) {
    Remove(process.id);
  } else if (FakeProcess* live = Find(process.id); live && !process.nameAfterListing.empty()) {
    live->name = process.nameAfterListing;
  }
  // The caller's dwSize survives the clearing, so a walk that set it once can pass the same record
  // to Process32Next.
  const DWORD size = entry->dwSize;
  std::memset(entry, 0, sizeof *entry);
  entry->dwSize = size;
  entry->th32ProcessID = process.id;
  // Copies at most one byte less than the field holds; the memset above leaves the final NUL for a
  // name that is cut short.
  std::strncpy(entry->szExeFile, process.name.c_str(), sizeof entry->szExeFile - 1);
  ++processNamesRead;
  return 1;
}

BOOL FakeProcesses::Process32First(HANDLE hSnapshot, PROCESSENTRY32* lppe) {
  Handle* snapshot = Lookup(hSnapshot, Handle::kProcessSnapshot);
  if (snapshot == nullptr) return Fail(ERROR_INVALID_HANDLE);
  snapshot->position = 0;
  return DeliverProcess(*snapshot, lppe);
}

BOOL FakeProcesses::Process32Next(HANDLE hSnapshot, PROCESSENTRY32* lppe) {
  Handle* snapshot = Lookup(hSnapshot, Handle::kProcessSnapshot);
  if (snapshot == nullptr) return Fail(ERROR_INVALID_HANDLE);
  return DeliverProcess(*snapshot, lppe);
}

BOOL FakeProcesses::DeliverHeap(Handle& snapshot, HEAPLIST32* list) {
  if (list->dwSize != sizeof(HEAPLIST32)) ++badSizes;
  if (snapshot.picture.empty()) return Fail(ERROR_ACCESS_DENIED);
  if (snapshot.position >= snapshot.picture[0].heaps.size()) {
    if (snapshot.picture[0].endsDuringHeapWalk) Remove(snapshot.processId);
    return Fail(ERROR_NO_MORE_FILES);
  }
  list->th32ProcessID = snapshot.processId;
  list->th32HeapID = snapshot.picture[0].heaps[snapshot.position++].id;
  return 1;
}

BOOL FakeProcesses::Heap32ListFirst(HANDLE hSnapshot, HEAPLIST32* lphl) {
  Handle* snapshot = Lookup(hSnapshot, Handle::kHeapSnapshot);
  if (snapshot == nullptr) return 0;
  snapshot->position = 0;
  return DeliverHeap(*snapshot, lphl);
}

BOOL FakeProcesses::Heap32ListNext(HANDLE hSnapshot, HEAPLIST32* lphl) {
  Handle* snapshot = Lookup(hSnapshot, Handle::kHeapSnapshot);
  if (snapshot == nullptr) return 0;
  return DeliverHeap(*snapshot, lphl);
}

// Searches the live list, not a snapshot, so a block walk stops working once its process has been
// removed.
const FakeHeap* FakeProcesses::FindHeap(DWORD processId, ULONG_PTR heapId) {
  const FakeProcess* process = Find(processId);
  if (process == nullptr) return nullptr;
  for (const auto& heap : process->heaps) {
    if (heap.id == heapId) return &heap;
  }
  return nullptr;
}

// The walk's position is kept in dwResvd, as the platform keeps its own.
BOOL FakeProcesses::DeliverBlock(HEAPENTRY32* entry) {
  if (entry->dwSize != sizeof(HEAPENTRY32)) ++badSizes;
  const FakeHeap* heap = FindHeap(entry->th32ProcessID, entry->th32HeapID);
  if (heap == nullptr || entry->dwResvd >= heap->blocks.size()) return 0;
  const FakeBlock& block = heap->blocks[entry->dwResvd++];
  entry->dwBlockSize = static_cast<SIZE_T>(block.size);
  entry->dwFlags = block.flags;
  return 1;
}

BOOL FakeProcesses::Heap32First(HEAPENTRY32* lphe, DWORD th32ProcessID, ULONG_PTR th32HeapID) {
  const FakeHeap* heap = FindHeap(th32ProcessID, th32HeapID);
  if (heap == nullptr || heap->firstBlockFails) return 0;
  lphe->th32ProcessID = th32ProcessID;
  lphe->th32HeapID = th32HeapID;
  lphe->dwResvd = 0;
  return DeliverBlock(lphe);
}

BOOL FakeProcesses::Heap32Next(HEAPENTRY32* lphe) {
  const FakeHeap* heap = FindHeap(lphe->th32ProcessID, lphe->th32HeapID);
  if (heap == nullptr) return 0;
  // Heap32First leaves dwResvd at 1. With nextFailsAfter 2, the calls that find 1 and 2 deliver
  // blocks and the one that finds 3 fails, so two further blocks come through; with 0 the very
  // first Heap32Next fails.
  if (heap->nextFailsAfter >= 0 && lphe->dwResvd > static_cast<DWORD>(heap->nextFailsAfter)) {
    return 0;
  }
  return DeliverBlock(lphe);
}

HANDLE FakeProcesses::OpenProcess(DWORD dwDesiredAccess, BOOL, DWORD dwProcessId) {
  const bool terminating = (dwDesiredAccess & PROCESS_TERMINATE) != 0;
  const bool querying = (dwDesiredAccess & PROCESS_QUERY_LIMITED_INFORMATION) != 0;
  if (terminating) {
    opened.push_back(dwProcessId);
    openAccess.push_back(dwDesiredAccess);
  } else {
    queried.push_back(dwProcessId);
  }
  const FakeProcess* process = Find(dwProcessId);
  if (process == nullptr) {
    lastError = ERROR_INVALID_PARAMETER;
    return nullptr;
  }
  const DWORD known = PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION;
  if (!process->openable || dwDesiredAccess == 0 || (dwDesiredAccess & ~known) != 0 ||
      (querying && process->queryRefused)) {
    lastError = ERROR_ACCESS_DENIED;
    return nullptr;
  }
  Handle handle{};
  handle.kind = Handle::kProcess;
  handle.processId = dwProcessId;
  handle.access = dwDesiredAccess;
  return Add(std::move(handle));
}

BOOL FakeProcesses::TerminateProcess(HANDLE hProcess, UINT uExitCode) {
  Handle* handle = Lookup(hProcess, Handle::kProcess);
  if (handle == nullptr || (handle->access & PROCESS_TERMINATE) == 0) return 0;
  const FakeProcess* process = Find(handle->processId);
  if (process == nullptr || !process->terminable) return 0;
  terminated.push_back(handle->processId);
  terminationExitCodes.push_back(uExitCode);
  Remove(handle->processId);
  return 1;
}

BOOL FakeProcesses::ProcessStillRunning(HANDLE hProcess) {
  Handle* handle = Lookup(hProcess, Handle::kProcess);
  // Judged by id alone, so a process whose name was changed after listing still counts as running.
  return handle != nullptr && Find(handle->processId) != nullptr;
}

BOOL FakeProcesses::ProcessHasEnded(HANDLE hProcess, DWORD dwProcessId) {
  Handle* handle = Lookup(hProcess, Handle::kProcess);
  if (handle == nullptr || handle->processId != dwProcessId) return 1;
  const FakeProcess* process = Find(dwProcessId);
  return process == nullptr || process->ended ? 1 : 0;
}

BOOL FakeProcesses::IsOwnShortage(DWORD error) {
  return std::find(ownShortages.begin(), ownShortages.end(), error) != ownShortages.end() ? 1 : 0;
}

BOOL FakeProcesses::ProcessBearsName(HANDLE hProcess, LPCSTR name) {
  Handle* handle = Lookup(hProcess, Handle::kProcess);
  if (handle == nullptr) return Fail(ERROR_INVALID_HANDLE);
  // As on Windows, a handle without the right to query may not be asked.
  if ((handle->access & PROCESS_QUERY_LIMITED_INFORMATION) == 0) return Fail(ERROR_ACCESS_DENIED);
  const FakeProcess* process = Find(handle->processId);
  if (process == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  lastError = 0;
  return lstrcmpiA(process->name.c_str(), name) == 0 ? 1 : 0;
}

BOOL FakeProcesses::CloseHandle(HANDLE hObject) {
  // Counts every call, even one whose handle is unknown and gets 0; OpenHandles falls only when a
  // handle was really erased.
  ++closedHandles;
  return handles_.erase(reinterpret_cast<std::uintptr_t>(hObject)) == 1 ? 1 : 0;
}

}  // namespace kelvaron::fakes
