// For dispatch_bench: IPrograms' method table as a client that holds the
// interface sees it, and an object behind it that is defined in a
// translation unit of its own, so that the compiler cannot turn an
// early-bound call into a direct one or inline it.
#pragma once

#include "platform/automation/automation.h"

namespace kelvaron::bench {

using platform::BSTR;
using platform::HRESULT;
using platform::LONG;

struct IProgramsMethods : public platform::IDispatch {
  virtual HRESULT KELVARON_STDCALL GetNumberOfItems(LONG* Count) = 0;
  virtual HRESULT KELVARON_STDCALL GetItemKelvaron(LONG Index, LONG Flags, LONG* Usage) = 0;
  virtual HRESULT KELVARON_STDCALL Refresh() = 0;
  virtual HRESULT KELVARON_STDCALL GetName(LONG Index, BSTR* Name) = 0;
  virtual HRESULT KELVARON_STDCALL GetItemMemAvail(LONG Index, LONG Flags, LONG* Alloc) = 0;
  virtual HRESULT KELVARON_STDCALL TerminateProgram(BSTR Name) = 0;
  virtual HRESULT KELVARON_STDCALL SetInteraction(BSTR Interaction) = 0;
};

// What GetNumberOfItems gives.
inline constexpr LONG kBenchmarkItems = 42;

// An object that lives as long as the program: GetNumberOfItems gives
// kBenchmarkItems, every other method E_NOTIMPL.
IProgramsMethods* BenchmarkPrograms();

}  // namespace kelvaron::bench
