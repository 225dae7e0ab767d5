// The shared tables of variants, numbers in text and GUIDs in text, and the
// tests of task memory and automation strings, on the system's oleaut32
// and ole32.
#include "tests/fakes/guid_text_tests.h"
#include "tests/fakes/number_text_tests.h"
#include "tests/fakes/task_memory_tests.h"
#include "tests/fakes/variant_conversion_tests.h"
#include "tests/fakes/variant_lifetime_tests.h"

namespace kelvaron::fakes {
namespace {

INSTANTIATE_TEST_SUITE_P(Oleaut32, VariantConversion, ::testing::ValuesIn(kVariantConversionCases));
INSTANTIATE_TEST_SUITE_P(Oleaut32, VariantClearing, ::testing::ValuesIn(kVariantClearCases));
INSTANTIATE_TEST_SUITE_P(Oleaut32, VariantCopying, ::testing::ValuesIn(kVariantCopyCases));
INSTANTIATE_TEST_SUITE_P(Oleaut32, NumberText, ::testing::ValuesIn(kNumberTextCases));
INSTANTIATE_TEST_SUITE_P(Oleaut32, GuidText, ::testing::ValuesIn(kGuidTextCases));

}  // namespace
}  // namespace kelvaron::fakes
