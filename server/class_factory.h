// The class object of a class: it makes the class's objects through the
// class's instance creator and holds the module while clients hold it. The
// class table's own reference never counts towards the module's LockCount;
// any number of further references count one.
#pragma once

#include "platform/automation/class_factory.h"
#include "platform/synchronization.h"
#include "server/class_table.h"

namespace kelvaron::server {

using platform::ULONG;

class ClassFactory final : public platform::IClassFactory {
 public:
  // The class table's ClassObjectCreator: a new factory for creator, asked
  // for riid. E_OUTOFMEMORY leaves out untouched.
  static HRESULT Make(InstanceCreatorFunction creator, const IID& riid, void** out);

  HRESULT KELVARON_STDCALL QueryInterface(const IID& riid, void** out) override;
  ULONG KELVARON_STDCALL AddRef() override;
  ULONG KELVARON_STDCALL Release() override;
  HRESULT KELVARON_STDCALL CreateInstance(IUnknown* outer, const IID& riid, void** out) override;
  HRESULT KELVARON_STDCALL LockServer(platform::BOOL lock) override;

  explicit ClassFactory(InstanceCreatorFunction creator);
  ~ClassFactory();
  ClassFactory(const ClassFactory&) = delete;
  ClassFactory& operator=(const ClassFactory&) = delete;

 private:
  volatile platform::LONG RefCount = 0;
  platform::CriticalSection RefLock;
  InstanceCreatorFunction Creator;
};

}  // namespace kelvaron::server
