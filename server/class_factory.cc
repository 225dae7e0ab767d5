/*
 * Hands out instances through a creator function and keeps the module loaded while clients hold
 * the factory. Make takes the first reference by query; AddRef and Release then watch for the step
 * between one reference, the class table's, and two. LockServer moves the same module count
 * directly.
 */
#include "server/class_factory.h"

#include <array>

#include "platform/allocator.h"
#include "platform/automation/component_results.h"
#include "platform/constants.h"
#include "server/server_module.h"
#include "server/table_query_interface.h"

namespace kelvaron::server {

using namespace kelvaron::platform;

namespace {

constexpr std::array<const IID*, 1> kFactoryInterfaces = {&IID_IClassFactory};

}  // namespace

ClassFactory::ClassFactory(InstanceCreatorFunction creator) : Creator(creator) {
  RefLock.Initialize();
}

ClassFactory::~ClassFactory() { RefLock.Delete(); }

HRESULT ClassFactory::Make(InstanceCreatorFunction creator, const IID& riid, void** out) {
  ClassFactory* factory = MakeObject<ClassFactory>(creator);
  if (factory == nullptr) return E_OUTOFMEMORY;
  HRESULT result = factory->QueryInterface(riid, out);
  if (result != S_OK) DestroyObject(factory);
  return result;
}

HRESULT ClassFactory::QueryInterface(const IID& riid, void** out) {
  return TableQueryInterface(this, kFactoryInterfaces, riid, out);
}

ULONG ClassFactory::AddRef() {
  CriticalSectionHold hold(RefLock);
  LONG count = AtomicIncrement(&RefCount);
  // From 1 to 2 a first client has arrived and the module is locked; from 2 to 3 nothing more is
  // added.
  if (count == 2) Module().Lock();
  return static_cast<ULONG>(count);
}

ULONG ClassFactory::Release() {
  LONG count;
  {
    CriticalSectionHold hold(RefLock);
    count = AtomicDecrement(&RefCount);
  }
  // The hold has ended by here, because destroying the factory deletes RefLock.
  if (count == 0) {
    DestroyObject(this);
  } else if (count == 1) {
    Module().Unlock();
  }
  return static_cast<ULONG>(count);
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, const IID& riid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // out is already null at this point, since the instance makers leave it alone when memory runs
  // out.
  if (outer != nullptr && !IsEqualGUID(riid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
  return Creator(outer, riid, out);
}

HRESULT ClassFactory::LockServer(BOOL lock) {
  if (lock != 0) {
    Module().Lock();
  } else {
    Module().Unlock();
  }
  return S_OK;
}

}  // namespace kelvaron::server
