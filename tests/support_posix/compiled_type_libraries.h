// The type libraries that this build compiled from resources/: the
// component's Kelvaron.tlb and our own stdole2.tlb beside it, or the
// Kelvaron.tlb that KELVARON_TEST_TLB names (with its stdole2.tlb beside it).
#pragma once

#include <string>

namespace kelvaron::test_support {

std::string KelvaronTypeLibraryPath();
std::string StandardOleTypeLibraryPath();

}  // namespace kelvaron::test_support
