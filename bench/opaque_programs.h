// For dispatch_bench: an object behind IPrograms' method table that is defined in a
// translation unit of its own, so that the compiler cannot turn an
// early-bound call into a direct one or inline it.
#pragma once

#include "contract/programs_contract.h"
#include "platform/automation/automation.h"

namespace kelvaron::bench {

using platform::BSTR;
using platform::HRESULT;
using platform::LONG;

// The component's own declaration of the interface's method table.
using IProgramsMethods = contract::IPrograms;

// What GetNumberOfItems gives.
inline constexpr LONG kBenchmarkItems = 42;

// An object that lives as long as the program: GetNumberOfItems gives
// kBenchmarkItems, every other method E_NOTIMPL.
IProgramsMethods* BenchmarkPrograms();

}  // namespace kelvaron::bench
