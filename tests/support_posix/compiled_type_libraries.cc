/*
 * Works out paths only: both functions start from KelvaronLibrary(), which reads the environment
 * on each call, so one override moves the two libraries together.
 */
#include "tests/support_posix/compiled_type_libraries.h"

#include <cstdlib>
#include <filesystem>

namespace kelvaron::test_support {

namespace {

std::filesystem::path KelvaronLibrary() {
  if (const char* given = std::getenv("KELVARON_TEST_TLB")) return given;
  return std::filesystem::path(KELVARON_BUILD_RESOURCES) / "Kelvaron.tlb";
}

}  // namespace

std::string KelvaronTypeLibraryPath() { return KelvaronLibrary().string(); }

std::string StandardOleTypeLibraryPath() {
  return (KelvaronLibrary().parent_path() / "stdole2.tlb").string();
}

}  // namespace kelvaron::test_support
