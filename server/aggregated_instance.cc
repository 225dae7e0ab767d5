#include "server/aggregated_instance.h"

#include "platform/allocator.h"
#include "platform/constants.h"
#include "server/server_module.h"

namespace kelvaron::server {

using namespace kelvaron::platform;

HRESULT DelegatingPart::QueryInterface(const IID& riid, void** out) {
  HRESULT result = Outer->QueryInterface(riid, out);
  if (result < 0) {
    result = TableQueryInterface(static_cast<contract::IPrograms2*>(this), ProgramsInterfaces(),
                                 riid, out);
  }
  return result;
}

ULONG DelegatingPart::AddRef() { return Outer->AddRef(); }

ULONG DelegatingPart::Release() { return Outer->Release(); }

AggregatedInstance::AggregatedInstance(IUnknown* outer) : part_(outer) { Module().Lock(); }

// The module's share goes first; the part's records follow as the member is
// destroyed, then (in DestroyObject) the memory.
AggregatedInstance::~AggregatedInstance() { Module().Unlock(); }

HRESULT AggregatedInstance::Make(IUnknown* outer, const IID& riid, void** out) {
  AggregatedInstance* instance = MakeObject<AggregatedInstance>(outer);
  if (instance == nullptr) return E_OUTOFMEMORY;
  HRESULT result = instance->QueryInterface(riid, out);
  // The count starts at 0 and a successful query for IUnknown makes it 1. After a failure it is
  // still 0, so the object is destroyed directly; Release would take it to -1 and free nothing.
  if (result != S_OK) DestroyObject(instance);
  return result;
}

HRESULT AggregatedInstance::QueryInterface(const IID& riid, void** out) {
  if (IsEqualGUID(riid, IID_IUnknown)) {
    if (out == nullptr) return E_POINTER;
    *out = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  return TableQueryInterface(static_cast<contract::IPrograms2*>(&part_), ProgramsInterfaces(), riid,
                             out);
}

ULONG AggregatedInstance::AddRef() { return static_cast<ULONG>(++RefCount); }

ULONG AggregatedInstance::Release() {
  LONG count = --RefCount;
  if (count == 0) DestroyObject(this);
  return static_cast<ULONG>(count);
}

}  // namespace kelvaron::server
