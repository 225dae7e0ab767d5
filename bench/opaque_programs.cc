#include "bench/opaque_programs.h"

#include "platform/constants.h"

namespace kelvaron::bench {
namespace {

using platform::DISPID;
using platform::E_NOTIMPL;
using platform::LCID;
using platform::UINT;

class Programs final : public IProgramsMethods {
 public:
  HRESULT KELVARON_STDCALL QueryInterface(const platform::IID&, void** ppvObject) override {
    *ppvObject = nullptr;
    return platform::E_NOINTERFACE;
  }
  platform::ULONG KELVARON_STDCALL AddRef() override { return 1; }
  platform::ULONG KELVARON_STDCALL Release() override { return 1; }
  HRESULT KELVARON_STDCALL GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT KELVARON_STDCALL GetTypeInfo(UINT, LCID, platform::ITypeInfo**) override {
    return E_NOTIMPL;
  }
  HRESULT KELVARON_STDCALL GetIDsOfNames(const platform::IID&, platform::LPOLESTR*, UINT, LCID,
                                         DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT KELVARON_STDCALL Invoke(DISPID, const platform::IID&, LCID, platform::WORD,
                                  platform::DISPPARAMS*, platform::VARIANT*, platform::EXCEPINFO*,
                                  UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT KELVARON_STDCALL GetNumberOfItems(LONG* Count) override {
    *Count = kBenchmarkItems;
    return platform::S_OK;
  }
  HRESULT KELVARON_STDCALL GetItemKelvaron(LONG, LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT KELVARON_STDCALL Refresh() override { return E_NOTIMPL; }
  HRESULT KELVARON_STDCALL GetName(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT KELVARON_STDCALL GetItemMemAvail(LONG, LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT KELVARON_STDCALL TerminateProgram(BSTR) override { return E_NOTIMPL; }
  HRESULT KELVARON_STDCALL SetInteraction(BSTR) override { return E_NOTIMPL; }
};

}  // namespace

IProgramsMethods* BenchmarkPrograms() {
  static Programs programs;
  return &programs;
}

}  // namespace kelvaron::bench
