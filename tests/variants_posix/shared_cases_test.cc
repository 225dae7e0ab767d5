// The shared tables of variants, numbers in text and GUIDs in text, and the
// tests of task memory and automation strings, on our runtime.
#include "tests/cases/guid_text_tests.h"
#include "tests/cases/number_text_tests.h"
#include "tests/cases/task_memory_tests.h"
#include "tests/cases/variant_conversion_tests.h"
#include "tests/cases/variant_lifetime_tests.h"

namespace kelvaron::fakes {
namespace {

INSTANTIATE_TEST_SUITE_P(Runtime, VariantConversion, ::testing::ValuesIn(kVariantConversionCases));
INSTANTIATE_TEST_SUITE_P(Runtime, VariantClearing, ::testing::ValuesIn(kVariantClearCases));
INSTANTIATE_TEST_SUITE_P(Runtime, VariantCopying, ::testing::ValuesIn(kVariantCopyCases));
INSTANTIATE_TEST_SUITE_P(Runtime, NumberText, ::testing::ValuesIn(kNumberTextCases));
INSTANTIATE_TEST_SUITE_P(Runtime, GuidText, ::testing::ValuesIn(kGuidTextCases));

}  // namespace
}  // namespace kelvaron::fakes
