// A Programs object aggregated into an outer object. The outer object holds
// the non-delegating IUnknown, whose count decides the object's life; every
// other interface is the DelegatingPart, whose IUnknown operations go to the
// outer object.
#pragma once

#include "server/programs_object.h"

namespace kelvaron::server {

// The Programs object inside the aggregate. Outer is held without a
// reference of its own: the outer object owns this one, not the reverse.
class DelegatingPart final : public ProgramsObject {
 public:
  explicit DelegatingPart(IUnknown* outer) : Outer(outer) {}
  ~DelegatingPart() { Clear(); }
  DelegatingPart(const DelegatingPart&) = delete;
  DelegatingPart& operator=(const DelegatingPart&) = delete;

  // The outer object's answer, else this part's own interfaces.
  HRESULT KELVARON_STDCALL QueryInterface(const IID& riid, void** out) override;
  platform::ULONG KELVARON_STDCALL AddRef() override;
  platform::ULONG KELVARON_STDCALL Release() override;

 private:
  IUnknown* Outer;
};

class AggregatedInstance final : public IUnknown {
 public:
  // A new aggregated object for outer; CreateInstance lets only IUnknown
  // reach here, which gives the non-delegating IUnknown.
  static HRESULT Make(IUnknown* outer, const IID& riid, void** out);

  HRESULT KELVARON_STDCALL QueryInterface(const IID& riid, void** out) override;
  platform::ULONG KELVARON_STDCALL AddRef() override;
  platform::ULONG KELVARON_STDCALL Release() override;

  explicit AggregatedInstance(IUnknown* outer);
  ~AggregatedInstance();
  AggregatedInstance(const AggregatedInstance&) = delete;
  AggregatedInstance& operator=(const AggregatedInstance&) = delete;

 private:
  LONG RefCount = 0;
  DelegatingPart part_;
};

}  // namespace kelvaron::server
