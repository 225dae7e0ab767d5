// The project's type library for the tests: the file that KELVARON_TEST_TLB
// names or, when that is unset, Kelvaron.tlb compiled by widl from
// resources/ into a temporary folder once per test program (and removed at
// its end).
#pragma once

#include <string>

namespace kelvaron::invoke_test {

const std::string& KelvaronTypeLibraryPath();

}  // namespace kelvaron::invoke_test
