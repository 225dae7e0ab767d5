/*
 * Searches the caller's id table for the requested interface and hands out the object itself on a
 * match.
 */
#include "server/table_query_interface.h"

#include "platform/constants.h"

namespace kelvaron::server {

using namespace kelvaron::platform;

HRESULT TableQueryInterface(IUnknown* object, InterfaceTable table, const IID& riid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // IID_IUnknown needs no table entry, so the loop then ends at once.
  bool offered = IsEqualGUID(riid, IID_IUnknown);
  for (const IID* entry : table) {
    if (offered) break;
    offered = IsEqualGUID(*entry, riid);
  }
  if (!offered) return E_NOINTERFACE;
  *out = object;
  object->AddRef();
  return S_OK;
}

}  // namespace kelvaron::server
