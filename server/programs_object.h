// A Programs object behind its one method table, which serves IUnknown,
// IDispatch, IPrograms and IPrograms2 at once: the late-bound operations go
// through the shared type information (that of IPrograms2), the ten methods
// to the survey's Programs. The
// three IUnknown operations belong to the form in which the object lives.
#pragma once

#include "contract/programs_contract.h"
#include "server/table_query_interface.h"
#include "survey/programs.h"

namespace kelvaron::server {

using platform::BSTR;
using platform::DISPID;
using platform::DISPPARAMS;
using platform::EXCEPINFO;
using platform::HRESULT;
using platform::IID;
using platform::ITypeInfo;
using platform::IUnknown;
using platform::LCID;
using platform::LONG;
using platform::LPOLESTR;
using platform::UINT;
using platform::VARIANT;
using platform::WORD;

class ProgramsObject : public contract::IPrograms2 {
 public:
  HRESULT KELVARON_STDCALL GetTypeInfoCount(UINT* pctinfo) override;
  HRESULT KELVARON_STDCALL GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
  HRESULT KELVARON_STDCALL GetIDsOfNames(const IID& riid, LPOLESTR* rgszNames, UINT cNames,
                                         LCID lcid, DISPID* rgDispId) override;
  HRESULT KELVARON_STDCALL Invoke(DISPID dispIdMember, const IID& riid, LCID lcid, WORD wFlags,
                                  DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                  EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

  HRESULT KELVARON_STDCALL GetNumberOfItems(LONG* Count) override;
  HRESULT KELVARON_STDCALL GetItemKelvaron(LONG Index, LONG Flags, LONG* Usage) override;
  HRESULT KELVARON_STDCALL Refresh() override;
  HRESULT KELVARON_STDCALL GetName(LONG Index, BSTR* Name) override;
  HRESULT KELVARON_STDCALL GetItemMemAvail(LONG Index, LONG Flags, LONG* Alloc) override;
  HRESULT KELVARON_STDCALL TerminateProgram(BSTR Name) override;
  HRESULT KELVARON_STDCALL SetInteraction(BSTR Interaction) override;

  HRESULT KELVARON_STDCALL GetItemProcessId(LONG Index, LONG* ProcessId) override;
  HRESULT KELVARON_STDCALL GetItemUsedBytes(LONG Index, double* Bytes) override;
  HRESULT KELVARON_STDCALL GetItemTotalBytes(LONG Index, double* Bytes) override;

  // The survey state of this object, for the command's extra columns.
  survey::Programs& State() { return state_; }

 protected:
  ProgramsObject() = default;
  ~ProgramsObject() = default;
  // Empties the records before the object's memory goes.
  void Clear() { state_.Clear(); }

 private:
  survey::Programs state_;
};

// The interface ids that a Programs object answers, IPrograms2 first.
InterfaceTable ProgramsInterfaces();

}  // namespace kelvaron::server
