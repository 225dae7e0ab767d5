// The shared tables of variants, numbers in text and GUIDs in text, and the
// tests of task memory and automation strings, on the system's oleaut32
// and ole32.
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/services.h"
#include "tests/cases/guid_text_tests.h"
#include "tests/cases/number_text_tests.h"
#include "tests/cases/task_memory_tests.h"
#include "tests/cases/variant_conversion_tests.h"
#include "tests/cases/variant_lifetime_tests.h"

namespace kelvaron::fakes {
namespace {

// Texts that 64-bit Wine's oleaut32 reads as a real one unit in the last
// place away from the correctly rounded value, which the shared table holds
// (and which 32-bit Wine and our runtime give). Under 64-bit Wine these
// cases expect Wine's answer; on any other platform the shared one.
struct RealFromText {
  std::u16string_view text;
  double value;
};
constexpr RealFromText kWine64RealsFromText[] = {
    {u"3.14159265358979323846", 0x1.921fb54442d17p+1},
    {u"123456789012345678901234567890", 0x1.8ee90ff6c373dp+96},
    {u"1e308", 0x1.1ccf385ebc89fp+1023},
    {u"2.2250738585072014e-308", 0x1.0000000000001p-1022},
    {u"1e-50", 0x1.dee7a4ad4b82p-167},
};

bool UnderWine64() {
#ifdef _WIN64
  // Wine's ntdll, and only Wine's, exports wine_get_version.
  const HMODULE ntdll = platform::Modules().LoadLibraryA("ntdll.dll");
  if (ntdll == nullptr) return false;
  const bool wine = platform::Modules().GetProcAddress(ntdll, "wine_get_version") != nullptr;
  platform::Modules().FreeLibrary(ntdll);
  return wine;
#else
  return false;
#endif
}

bool IsTextToReal(const ConversionCase& c, std::u16string_view text) {
  return c.source.vt == VT_BSTR && c.target == VT_R8 && c.source.text == text;
}

// The shared table, every case kept, with this platform's answers.
std::vector<ConversionCase> ThisPlatformsConversionCases() {
  std::vector<ConversionCase> cases(std::begin(kVariantConversionCases),
                                    std::end(kVariantConversionCases));
  if (!UnderWine64()) return cases;
  for (ConversionCase& c : cases) {
    for (const RealFromText& answer : kWine64RealsFromText) {
      if (IsTextToReal(c, answer.text)) c.converted = R8(answer.value);
    }
  }
  return cases;
}

// Each difference is one case of the shared table, a single unit in the
// last place from its correctly rounded value.
TEST(Wine64RealsFromText, AreOneUnitFromTheSharedCorrectlyRoundedValue) {
  for (const RealFromText& answer : kWine64RealsFromText) {
    int found = 0;
    for (const ConversionCase& c : kVariantConversionCases) {
      if (!IsTextToReal(c, answer.text)) continue;
      ++found;
      const double shared = c.converted.real;
      EXPECT_TRUE(answer.value == std::nextafter(shared, kInfinity) ||
                  answer.value == std::nextafter(shared, -kInfinity))
          << Describe(c.source);
    }
    EXPECT_EQ(found, 1) << Describe(Text(answer.text));
  }
}

INSTANTIATE_TEST_SUITE_P(Oleaut32, VariantConversion,
                         ::testing::ValuesIn(ThisPlatformsConversionCases()));
INSTANTIATE_TEST_SUITE_P(Oleaut32, VariantClearing, ::testing::ValuesIn(kVariantClearCases));
INSTANTIATE_TEST_SUITE_P(Oleaut32, VariantCopying, ::testing::ValuesIn(kVariantCopyCases));
INSTANTIATE_TEST_SUITE_P(Oleaut32, NumberText, ::testing::ValuesIn(kNumberTextCases));
INSTANTIATE_TEST_SUITE_P(Oleaut32, GuidText, ::testing::ValuesIn(kGuidTextCases));

}  // namespace
}  // namespace kelvaron::fakes
