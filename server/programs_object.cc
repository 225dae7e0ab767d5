#include "server/programs_object.h"

#include <array>

#include "platform/constants.h"
#include "server/shared_type_info.h"

namespace kelvaron::server {

using namespace kelvaron::platform;

namespace {

constexpr std::array<const IID*, 3> kProgramsInterfaces = {
    &contract::IID_IPrograms2, &contract::IID_IPrograms, &IID_IDispatch};

}  // namespace

InterfaceTable ProgramsInterfaces() { return kProgramsInterfaces; }

HRESULT ProgramsObject::GetTypeInfoCount(UINT* pctinfo) {
  // The count is given without loading anything, so GetTypeInfo can still fail afterwards, for
  // instance when the type library is not registered.
  if (pctinfo == nullptr) return E_POINTER;
  *pctinfo = 1;
  return S_OK;
}

HRESULT ProgramsObject::GetTypeInfo(UINT, LCID lcid, ITypeInfo** ppTInfo) {
  if (ppTInfo == nullptr) return E_POINTER;
  return TypeInformation().GetTypeInfo(lcid, ppTInfo);
}

HRESULT ProgramsObject::GetIDsOfNames(const IID&, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                      DISPID* rgDispId) {
  // The ids come from the same type information that Invoke uses, so a client can pass them
  // straight back.
  return TypeInformation().GetIDsOfNames(rgszNames, cNames, lcid, rgDispId);
}

HRESULT ProgramsObject::Invoke(DISPID dispIdMember, const IID&, LCID lcid, WORD wFlags,
                               DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                               UINT* puArgErr) {
  // The type information calls the method through this very interface
  // pointer: the plain object, or the aggregated object's delegating part.
  return TypeInformation().Invoke(static_cast<contract::IPrograms2*>(this), dispIdMember, lcid,
                                  wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
}

HRESULT ProgramsObject::GetNumberOfItems(LONG* Count) { return state_.GetNumberOfItems(Count); }

HRESULT ProgramsObject::GetItemKelvaron(LONG Index, LONG Flags, LONG* Usage) {
  return state_.GetItemKelvaron(Index, Flags, Usage);
}

HRESULT ProgramsObject::Refresh() { return state_.Refresh(); }

HRESULT ProgramsObject::GetName(LONG Index, BSTR* Name) { return state_.GetName(Index, Name); }

HRESULT ProgramsObject::GetItemMemAvail(LONG Index, LONG Flags, LONG* Alloc) {
  return state_.GetItemMemAvail(Index, Flags, Alloc);
}

HRESULT ProgramsObject::TerminateProgram(BSTR Name) { return state_.TerminateProgram(Name); }

HRESULT ProgramsObject::SetInteraction(BSTR Interaction) {
  return state_.SetInteraction(Interaction);
}

HRESULT ProgramsObject::GetItemProcessId(LONG Index, LONG* ProcessId) {
  return state_.GetItemProcessId(Index, ProcessId);
}

HRESULT ProgramsObject::GetItemUsedBytes(LONG Index, double* Bytes) {
  return state_.GetItemUsedBytes(Index, Bytes);
}

HRESULT ProgramsObject::GetItemTotalBytes(LONG Index, double* Bytes) {
  return state_.GetItemTotalBytes(Index, Bytes);
}

}  // namespace kelvaron::server
