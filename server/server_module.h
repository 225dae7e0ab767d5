// The module state, one per process from attach to detach: the class table,
// the count of reasons not to unload, the two shared locks and the callbacks
// that run at termination.
#pragma once

#include "platform/synchronization.h"
#include "platform/types.h"
#include "server/class_table.h"

namespace kelvaron::server {

using platform::HANDLE;
using platform::LONG;
using platform::ULONG_PTR;

using TermCallback = void (*)(ULONG_PTR value);

// A callback to run at termination, in a list with the newest node first.
struct TermCallbackNode {
  TermCallback Callback;
  ULONG_PTR Value;
  TermCallbackNode* Next;
};

class ServerModule {
 public:
  // Runs every start hook of the table; nothing is made before the first
  // request.
  void Initialize(ClassTableEntry* classes, HANDLE instance);
  // Releases the cached class objects, runs the stop hooks, destroys the
  // locks, then runs and frees the term callbacks, newest first.
  void Terminate();
  HRESULT GetClassObject(const CLSID& rclsid, const IID& riid, void** out);
  // S_OK, or E_OUTOFMEMORY when no node can be had (nothing is added).
  HRESULT AddTermCallback(TermCallback callback, ULONG_PTR value);
  // S_OK when LockCount is 0, S_FALSE otherwise (negative counts included).
  HRESULT CanUnloadNow() const;

  LONG Lock() { return platform::AtomicIncrement(&LockCount); }
  LONG Unlock() { return platform::AtomicDecrement(&LockCount); }
  LONG Locks() const { return platform::AtomicRead(&LockCount); }

  HANDLE ModuleInstance = nullptr;
  HANDLE TypeLibInstance = nullptr;
  ClassTableEntry* Classes = nullptr;
  volatile LONG LockCount = 0;
  platform::CriticalSection SharedDataLock;
  platform::CriticalSection ClassObjectLock;
  TermCallbackNode* TermCallbacks = nullptr;
};

// The process's one module state.
ServerModule& Module();

}  // namespace kelvaron::server
