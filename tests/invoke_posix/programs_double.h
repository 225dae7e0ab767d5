// A test object with the method table of the component's dual interface
// IPrograms: IUnknown's and IDispatch's entries, then the interface's seven
// methods in their order (the compiler lays virtual functions out in
// declaration order, and there is no virtual destructor to add entries).
// Every method notes its call with its arguments and gives nextResult.
#pragma once

#include <string>
#include <vector>

#include "platform/automation/automation.h"
#include "platform/constants.h"

namespace kelvaron::invoke_test {

using platform::BSTR;
using platform::HRESULT;
using platform::LONG;

class ProgramsDouble : public platform::IDispatch {
 public:
  // What GetNumberOfItems gives.
  static constexpr LONG kItems = 42;

  // Noted and refused: Invoke may never reach them.
  HRESULT KELVARON_STDCALL QueryInterface(const platform::IID& riid, void** ppvObject) override;
  platform::ULONG KELVARON_STDCALL AddRef() override;
  platform::ULONG KELVARON_STDCALL Release() override;
  HRESULT KELVARON_STDCALL GetTypeInfoCount(platform::UINT* pctinfo) override;
  HRESULT KELVARON_STDCALL GetTypeInfo(platform::UINT iTInfo, platform::LCID lcid,
                                       platform::ITypeInfo** ppTInfo) override;
  HRESULT KELVARON_STDCALL GetIDsOfNames(const platform::IID& riid, platform::LPOLESTR* rgszNames,
                                         platform::UINT cNames, platform::LCID lcid,
                                         platform::DISPID* rgDispId) override;
  HRESULT KELVARON_STDCALL Invoke(platform::DISPID dispIdMember, const platform::IID& riid,
                                  platform::LCID lcid, platform::WORD wFlags,
                                  platform::DISPPARAMS* pDispParams, platform::VARIANT* pVarResult,
                                  platform::EXCEPINFO* pExcepInfo,
                                  platform::UINT* puArgErr) override;

  // The seven methods of IPrograms. The values they give tell their
  // arguments apart: Usage is Index * 100 + Flags, Alloc Index * 1000 +
  // Flags (both wrapped to 32 bits), Name "program" and the index.
  virtual HRESULT KELVARON_STDCALL GetNumberOfItems(LONG* Count);
  virtual HRESULT KELVARON_STDCALL GetItemKelvaron(LONG Index, LONG Flags, LONG* Usage);
  virtual HRESULT KELVARON_STDCALL Refresh();
  virtual HRESULT KELVARON_STDCALL GetName(LONG Index, BSTR* Name);
  virtual HRESULT KELVARON_STDCALL GetItemMemAvail(LONG Index, LONG Flags, LONG* Alloc);
  virtual HRESULT KELVARON_STDCALL TerminateProgram(BSTR Name);
  virtual HRESULT KELVARON_STDCALL SetInteraction(BSTR Interaction);

  // The calls made, as "GetItemKelvaron(3, 1)"; strings in quotes, a null
  // string as null.
  std::vector<std::string> calls;
  // The last string that a method was given, as it came.
  BSTR lastString = nullptr;
  HRESULT nextResult = platform::S_OK;
  // When false, the methods leave their out parameters alone.
  bool writesOut = true;

 private:
  void Note(const std::string& call) { calls.push_back(call); }
};

// The text of an ASCII string; nullptr gives "null".
std::string Narrow(BSTR text);

}  // namespace kelvaron::invoke_test
