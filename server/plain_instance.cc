#include "server/plain_instance.h"

#include "platform/allocator.h"
#include "platform/constants.h"
#include "server/server_module.h"

namespace kelvaron::server {

using namespace kelvaron::platform;

PlainInstance::PlainInstance() { Module().Lock(); }

// The module's share goes first, then the records, then (in DestroyObject)
// the memory.
PlainInstance::~PlainInstance() {
  Module().Unlock();
  Clear();
}

HRESULT PlainInstance::Make(const IID& riid, void** out) {
  PlainInstance* instance = MakeObject<PlainInstance>();
  if (instance == nullptr) return E_OUTOFMEMORY;
  HRESULT result = instance->QueryInterface(riid, out);
  // The count is still 0 after a failed query, so Release would take it to -1 and never destroy
  // the object.
  if (result != S_OK) DestroyObject(instance);
  return result;
}

HRESULT PlainInstance::QueryInterface(const IID& riid, void** out) {
  return TableQueryInterface(static_cast<contract::IPrograms2*>(this), ProgramsInterfaces(), riid,
                             out);
}

ULONG PlainInstance::AddRef() { return static_cast<ULONG>(++RefCount); }

ULONG PlainInstance::Release() {
  LONG count = --RefCount;
  if (count == 0) DestroyObject(this);
  return static_cast<ULONG>(count);
}

}  // namespace kelvaron::server
