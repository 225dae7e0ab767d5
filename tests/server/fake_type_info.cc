/*
 * Answers the type information calls from the list of functions and the failure switches that a
 * test sets. Attributes and descriptions are lent from members of the object and counted as they
 * go out; the release methods in the class count them back in. Names are looked up without regard
 * to ASCII case, and each such call is counted.
 */
#include "tests/server/fake_type_info.h"

#include "platform/automation/runtime_services.h"
#include "platform/constants.h"

namespace kelvaron::server_tests {

namespace {

// Folds A to Z only. Both names must end together: "Stop" does not match "Stopped".
bool SameIgnoringCase(const std::u16string& a, const OLECHAR* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != 0; ++i) {
    auto lower = [](OLECHAR c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return i == a.size() && b[i] == 0;
}

}  // namespace

HRESULT FakeTypeInfo::QueryInterface(const IID& riid, void** out) {
  // Only ITypeInfo itself: the holder keeps this pointer.
  if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_ITypeInfo)) {
    AddRef();
    *out = this;
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT FakeTypeInfo::GetTypeAttr(TYPEATTR** out) {
  if (attributesFail) return E_OUTOFMEMORY;
  // Taken from the list at each call, so functions added since the last one are counted.
  attributes_.cFuncs = static_cast<WORD>(functions.size());
  ++handedOut_;
  *out = &attributes_;
  return S_OK;
}

HRESULT FakeTypeInfo::GetFuncDesc(UINT index, FUNCDESC** out) {
  if (index >= functions.size() || functions[index].descriptionFails) return E_FAIL;
  // Each call lends the same description, so a later call overwrites the id in one still held.
  description_.memid = functions[index].id;
  ++handedOut_;
  *out = &description_;
  return S_OK;
}

HRESULT FakeTypeInfo::GetDocumentation(MEMBERID id, BSTR* name, BSTR*, DWORD*, BSTR*) {
  for (const FakeFunction& function : functions) {
    if (function.id != id) continue;
    // This switch affects only the name; GetFuncDesc still describes the function.
    if (function.nameFails) return E_FAIL;
    *name = SysAllocString(function.name.c_str());
    return *name == nullptr ? E_OUTOFMEMORY : S_OK;
  }
  return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT FakeTypeInfo::GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) {
  // Counts calls, not names, and counts those that fail as well.
  ++lookUps;
  for (UINT i = 0; i < count; ++i) {
    ids[i] = DISPID_UNKNOWN;
    for (const FakeFunction& function : functions) {
      if (SameIgnoringCase(function.name, names[i])) ids[i] = function.id;
    }
    // Stops at the first unknown name: its id is DISPID_UNKNOWN, and the ids after it are left
    // untouched.
    if (ids[i] == DISPID_UNKNOWN) return DISP_E_UNKNOWNNAME;
  }
  return S_OK;
}

}  // namespace kelvaron::server_tests
