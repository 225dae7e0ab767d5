// Where our runtime answers otherwise than Wine's oleaut32 and ole32 (the
// README lists these): inputs on which Wine strays from the platform's
// documented rules (rounding, the nearest double), inputs that crash it,
// and what this runtime does not convert. The shared suites run these
// Linux-only tables.
#include <limits>

#include "tests/cases/guid_text_cases.h"
#include "tests/cases/number_text_cases.h"
#include "tests/cases/variant_conversion_cases.h"
#include "tests/fakes/counted_object.h"

namespace kelvaron::fakes {
namespace {

const NumberTextCase kNumberTextChoices[] = {
    // Below 1, the first digit after the point decides (Wine rounds 0.07 to
    // 1 and -0.07 to -1, which overflows).
    {u"0.07", S_OK, 0},
    {u"0.051", S_OK, 0},
    {u"0.009", S_OK, 0},
    {u"7.7e-3", S_OK, 0},
    {u"-0.07", S_OK, 0},
    // Exponents beyond 32 bits do not wrap round (Wine reads 1e4294967296
    // as 1, and crashes from 2^31 on).
    {u"1e4294967296", kOverflow},
    {u"1e4294967295", kOverflow},
    {u"1e-4294967296", S_OK, 0},
    {u"1e2147483648", kOverflow},
    {u"1e-2147483648", S_OK, 0},
    // Separators belong to the digits before an exponent only (Wine takes
    // 5e,1 for 50 and 1e1,1 for 110).
    {u"5e,1", kMismatch},
    {u"1e1,1", kMismatch},
    {u"e1,1", kMismatch},
};

const ConversionCase kConversionChoices[] = {
    // NaN fits no integer (Wine gives each type a value of its own).
    {R8(kNaN), VT_I4, kOverflow},
    {R4(std::numeric_limits<float>::quiet_NaN()), VT_UI1, kOverflow},
    // Text becomes the nearest double, up to the largest and down to the
    // smallest (Wine overflows near the largest, reads 4.9e-324 as 0 and
    // is at times one unit off).
    {Text(u"1.7976931348623157e308"), VT_R8, S_OK, R8(std::numeric_limits<double>::max())},
    {Text(u"1.7976931348623157e308"), VT_BOOL, S_OK, Bool(-1)},
    {Text(u"4.9e-324"), VT_R8, S_OK, R8(std::numeric_limits<double>::denorm_min())},
    {Text(u"4.9e-324"), VT_BOOL, S_OK, Bool(-1)},
    {Text(u"4.9e-324"), VT_R4, kOverflow},
    {Text(u"890083.04505468969"), VT_R8, S_OK, R8(890083.04505468969)},
    {Text(u"5e125"), VT_R8, S_OK, R8(5e125)},
    // Sixteen hexadecimal digits are 64 bits for the 64-bit types, and
    // beyond 2^31 for the others (Wine overflows some and not others).
    {Text(u"&HFFFFFFFFFFFFFFFF"), VT_I8, S_OK, I8(-1)},
    {Text(u"&HFFFFFFFFFFFFFFFF"), VT_UI8, S_OK, UI8(kAllOnes)},
    {Text(u"&H8000000000000001"), VT_I8, S_OK, I8(kMinI8 + 1)},
    {Text(u"&H8000000000000001"), VT_R8, kOverflow},
    {Text(u"&H9000000000000000"), VT_BOOL, kOverflow},
    // Currency, dates and decimals are held and copied, not converted.
    {Tagged(VT_CY), VT_I4, kMismatch},
    {Tagged(VT_DATE), VT_BSTR, kMismatch},
    {Tagged(VT_DECIMAL), VT_R8, kMismatch},
    {I4(5), VT_CY, kMismatch},
    {Text(u"5"), VT_DATE, kMismatch},
    {Empty(), VT_DECIMAL, kMismatch},
    {Tagged(VT_CY), VT_CY, S_OK, Tagged(VT_CY)},
    {Tagged(VT_DATE), VT_EMPTY, S_OK, Empty()},
};

const GuidTextCase kGuidTextChoices[] = {
    // No registry of ProgIDs: a registered one on Windows is none here.
    {u"Scripting.FileSystemObject", kNoClass},
};

INSTANTIATE_TEST_SUITE_P(RuntimeChoices, NumberText, ::testing::ValuesIn(kNumberTextChoices));
INSTANTIATE_TEST_SUITE_P(RuntimeChoices, VariantConversion,
                         ::testing::ValuesIn(kConversionChoices));
INSTANTIATE_TEST_SUITE_P(RuntimeChoices, GuidText, ::testing::ValuesIn(kGuidTextChoices));

// Wine writes part of a CLSID it fails to read; here it is GUID_NULL.
TEST(RuntimeChoices, ClsidNotReadIsTheNullGuid) {
  for (const char16_t* text : {u"{12345678-9ABC-DEF0-1234-56789ABCDEFG}", u"{12345678"}) {
    CLSID clsid = kAllOnesGuid;
    EXPECT_EQ(CLSIDFromString(text, &clsid), CO_E_CLASSSTRING);
    EXPECT_TRUE(IsEqualGUID(clsid, GUID{}));
  }
}

// Where Wine crashes or writes nothing, a clear result.
TEST(RuntimeChoices, MissingPointersAreInvalidArguments) {
  MadeVariant variant(I4(5));
  EXPECT_EQ(VarUI4FromStr(u"5", 0, 0, nullptr), E_INVALIDARG);
  EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
  EXPECT_EQ(VariantCopy(nullptr, variant.Get()), E_INVALIDARG);
  EXPECT_EQ(VariantCopy(variant.Get(), nullptr), E_INVALIDARG);
  EXPECT_EQ(VariantChangeType(nullptr, variant.Get(), 0, VT_I4), E_INVALIDARG);
  EXPECT_EQ(VariantChangeType(variant.Get(), nullptr, 0, VT_I4), E_INVALIDARG);
  EXPECT_EQ(CLSIDFromString(u"{12345678-9ABC-DEF0-1234-56789ABCDEF0}", nullptr), E_INVALIDARG);
  EXPECT_EQ(StringFromGUID2(kSampleGuid, nullptr, 39), 0);
  EXPECT_EQ(Describe(*variant.Get()), "VT_I4 5");
}

// Every locale reads and writes as locale 0 (Wine reads "1,5" as 1.5 in
// German).
TEST(RuntimeChoices, EveryLocaleIsLocaleZero) {
  ULONG value = 0;
  EXPECT_EQ(VarUI4FromStr(u"1,5", 0x407, 0, &value), S_OK);
  EXPECT_EQ(value, 15u);
  MadeVariant number(R8(1.5));
  VARIANT text;
  VariantInit(&text);
  ASSERT_EQ(VariantChangeTypeEx(&text, number.Get(), 0x407, 0, VT_BSTR), S_OK);
  EXPECT_EQ(Describe(text), "VT_BSTR \"1.5\"");
  VariantClear(&text);
}

// An object whose value property is itself is read 16 levels deep, then a
// mismatch (Wine reads on without end).
TEST(RuntimeChoices, ValuePropertiesEndAfterSixteenObjects) {
  CountedObject object;
  VARIANT itself;
  VariantInit(&itself);
  itself.vt = VT_DISPATCH;
  itself.pdispVal = &object;
  object.SetValue(itself);
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(VariantChangeType(&result, &itself, 0, VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(object.ValueReads(), 16);
  MadeVariant nothing(Empty());
  object.SetValue(*nothing.Get());
  EXPECT_EQ(object.References(), 0u);
}

// No arrays or records are made here, so none that a variant holds can be
// freed or copied: the variant stays as it is.
TEST(RuntimeChoices, ArraysAndRecordsAreNotClearedOrCopied) {
  SAFEARRAY array{};
  VARIANT held;
  VariantInit(&held);
  held.vt = VT_ARRAY | VT_I4;
  held.parray = &array;
  VARIANT copy;
  VariantInit(&copy);
  EXPECT_EQ(VariantCopy(&copy, &held), DISP_E_BADVARTYPE);
  EXPECT_EQ(copy.vt, VT_EMPTY);
  EXPECT_EQ(VariantClear(&held), DISP_E_BADVARTYPE);
  EXPECT_EQ(held.vt, VT_ARRAY | VT_I4);
  held.vt = VT_RECORD;
  held.pvRecord = &array;
  held.pRecInfo = reinterpret_cast<IRecordInfo*>(&array);
  EXPECT_EQ(VariantClear(&held), DISP_E_BADVARTYPE);
  EXPECT_EQ(held.vt, VT_RECORD);
}

}  // namespace
}  // namespace kelvaron::fakes
