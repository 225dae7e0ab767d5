// Owners that give back what the platform handed out, on every path, each
// through the service that handed it out.
#pragma once

#include "platform/services.h"
#include "platform/unique_resource.h"

namespace kelvaron::platform {

struct CloseProcessHandle {
  void operator()(HANDLE handle) const { static_cast<void>(Processes().CloseHandle(handle)); }
};

// A handle of the process services: a process from OpenProcess, or a
// snapshot. Whatever CreateToolhelp32Snapshot gave, its failure value
// included, goes to CloseHandle; none (nullptr) is not closed.
using OwnedHandle = UniqueResource<HANDLE, CloseProcessHandle>;

struct FreeAutomationString {
  void operator()(BSTR text) const { Strings().SysFreeString(text); }
};

// An automation string that this code owns until it is handed on.
using OwnedAutomationString = UniqueResource<BSTR, FreeAutomationString>;

struct FreeMemory {
  void operator()(void* block) const { Memory().Free(block); }
};

// A block from Memory().
template <typename T>
using MemoryBlock = UniqueResource<T*, FreeMemory>;

}  // namespace kelvaron::platform
