/*
 * Keeps the process-wide state that decides whether the module may unload, and hands out class
 * objects on demand. Initialize must come first, since it sets the class table and readies both
 * locks; GetClassObject then makes and caches class objects as they are asked for, and Terminate
 * takes everything down. Objects and factories move LockCount as they come and go.
 */
#include "server/server_module.h"

#include "platform/allocator.h"
#include "platform/automation/component_results.h"
#include "platform/constants.h"

namespace kelvaron::server {

using namespace kelvaron::platform;

ServerModule& Module() {
  static ServerModule module;
  return module;
}

void ServerModule::Initialize(ClassTableEntry* classes, HANDLE instance) {
  Classes = classes;
  LockCount = 0;
  ModuleInstance = TypeLibInstance = instance;
  SharedDataLock.Initialize();
  ClassObjectLock.Initialize();
  TermCallbacks = nullptr;
  for (ClassTableEntry* entry = Classes; entry->ClassId != nullptr; ++entry) {
    if (entry->StartStopHook != nullptr) entry->StartStopHook(true);
  }
}

void ServerModule::Terminate() {
  for (ClassTableEntry* entry = Classes; entry->ClassId != nullptr; ++entry) {
    // The exchange empties the slot, so the table's reference is released once; a factory with no
    // other holder goes from 1 to 0 here.
    IUnknown* cached = entry->CachedClassObject.exchange(nullptr, std::memory_order_acq_rel);
    if (cached != nullptr) cached->Release();
    if (entry->StartStopHook != nullptr) entry->StartStopHook(false);
  }
  SharedDataLock.Delete();
  ClassObjectLock.Delete();
  // Both locks are gone by now, so a callback must not call AddTermCallback or anything else that
  // enters them.
  while (TermCallbacks != nullptr) {
    TermCallbackNode* node = TermCallbacks;
    node->Callback(node->Value);
    TermCallbacks = node->Next;
    DestroyObject(node);
  }
}

HRESULT ServerModule::GetClassObject(const CLSID& rclsid, const IID& riid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  HRESULT result = S_OK;
  for (ClassTableEntry* entry = Classes; entry->ClassId != nullptr; ++entry) {
    if (entry->ClassObjectCreator == nullptr || !IsEqualGUID(*entry->ClassId, rclsid)) continue;
    IUnknown* cached = entry->CachedClassObject.load(std::memory_order_acquire);
    if (cached == nullptr) {
      CriticalSectionHold hold(ClassObjectLock);
      // Another thread may have made the object while this one waited; the second look keeps it
      // from being made twice.
      cached = entry->CachedClassObject.load(std::memory_order_relaxed);
      if (cached == nullptr) {
        // The creator writes into a local; the finished object is published
        // with a release store while the lock is still held.
        void* made = nullptr;
        result = entry->ClassObjectCreator(entry->InstanceCreator, IID_IUnknown, &made);
        cached = static_cast<IUnknown*>(made);
        if (cached != nullptr) entry->CachedClassObject.store(cached, std::memory_order_release);
      }
    }
    // The table keeps its own reference and the client gets another, which takes a new factory
    // from 1 to 2 and locks the module.
    if (cached != nullptr) result = cached->QueryInterface(riid, out);
    break;
  }
  // A class id that matches no entry arrives here with S_OK and a null out.
  if (*out == nullptr && result == S_OK) return CLASS_E_CLASSNOTAVAILABLE;
  return result;
}

HRESULT ServerModule::AddTermCallback(TermCallback callback, ULONG_PTR value) {
  auto* node = MakeObject<TermCallbackNode>(TermCallbackNode{callback, value, nullptr});
  if (node == nullptr) return E_OUTOFMEMORY;
  CriticalSectionHold hold(SharedDataLock);
  node->Next = TermCallbacks;
  TermCallbacks = node;
  return S_OK;
}

HRESULT ServerModule::CanUnloadNow() const { return Locks() == 0 ? S_OK : S_FALSE; }

}  // namespace kelvaron::server
