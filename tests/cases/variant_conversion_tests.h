// The tests of VariantChangeType: the table of variant_conversion_cases.h,
// and conversions in place, that fail, in a locale and of objects. Included
// by exactly one file of each test program, which instantiates the table.
#pragma once

#include <gtest/gtest.h>

#include "platform/constants.h"
#include "tests/cases/variant_conversion_cases.h"
#include "tests/fakes/counted_object.h"

namespace kelvaron::fakes {

TEST_P(VariantConversion, GivesThePlatformsResult) {
  const ConversionCase& c = GetParam();
  MadeVariant source(c.source);
  VARIANT destination;
  VariantInit(&destination);
  const HRESULT hr = VariantChangeType(&destination, source.Get(), c.flags, c.target);
  EXPECT_EQ(Outcome(hr, destination), ExpectedOutcome(c.result, c.converted));
  if (hr != S_OK) {
    EXPECT_EQ(destination.vt, VT_EMPTY) << "a failure leaves the destination as it was";
  }
  EXPECT_EQ(VariantClear(&destination), S_OK);
}

TEST(VariantConvertedInPlace, BecomesTheNewTypeOrStaysAsItWas) {
  MadeVariant text(Text(u"12"));
  ASSERT_EQ(VariantChangeType(text.Get(), text.Get(), 0, VT_I4), S_OK);
  EXPECT_EQ(Describe(*text.Get()), "VT_I4 12");
  ASSERT_EQ(VariantChangeType(text.Get(), text.Get(), 0, VT_BSTR), S_OK);
  EXPECT_EQ(Describe(*text.Get()), "VT_BSTR \"12\"");
  MadeVariant word(Text(u"abc"));
  EXPECT_EQ(VariantChangeType(word.Get(), word.Get(), 0, VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(Describe(*word.Get()), "VT_BSTR \"abc\"");
}

TEST(VariantConversionThatFails, LeavesTheDestinationAsItWas) {
  MadeVariant destination(Text(u"old"));
  const Value sources[] = {Text(u"abc"), I4(99999), Error(5)};
  const VARTYPE targets[] = {VT_I4, VT_I2, VT_I4};
  for (int i = 0; i < 3; ++i) {
    MadeVariant source(sources[i]);
    EXPECT_NE(VariantChangeType(destination.Get(), source.Get(), 0, targets[i]), S_OK);
    EXPECT_EQ(Describe(*destination.Get()), "VT_BSTR \"old\"") << Describe(sources[i]);
  }
  // A destination that cannot be cleared is not replaced.
  MadeVariant source(I4(9));
  VARIANT bad;
  VariantInit(&bad);
  bad.vt = 0x7F;
  EXPECT_EQ(VariantChangeType(&bad, source.Get(), 0, VT_BSTR), DISP_E_BADVARTYPE);
  EXPECT_EQ(bad.vt, 0x7F);
}

TEST(VariantConversionInALocale, ReadsAndWritesUsEnglishAsLocaleZero) {
  MadeVariant number(R8(1.5));
  MadeVariant text(Text(u"1,000.5"));
  for (LCID locale : {0x0u, 0x409u}) {
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(VariantChangeTypeEx(&result, number.Get(), locale, 0, VT_BSTR), S_OK);
    EXPECT_EQ(Describe(result), "VT_BSTR \"1.5\"") << locale;
    VariantClear(&result);
    ASSERT_EQ(VariantChangeTypeEx(&result, text.Get(), locale, 0, VT_R8), S_OK);
    EXPECT_EQ(Describe(result), Describe(R8(1000.5))) << locale;
  }
}

// An object's value property stands for it, unless the caller rules it out.
TEST(VariantOfAnObject, ConvertsThroughItsValueProperty) {
  CountedObject object;
  MadeVariant value(Text(u"42"));
  object.SetValue(*value.Get());
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_DISPATCH;
  source.pdispVal = &object;
  const struct {
    VARTYPE target;
    USHORT flags;
    const char* outcome;
    int reads;
  } cases[] = {
      {VT_I2, 0, "S_OK VT_I2 42", 1},                          // the text read, then converted
      {VT_BSTR, 0, "S_OK VT_BSTR \"42\"", 1},                  // the text itself
      {VT_BOOL, 0, "S_OK VT_BOOL -1", 1},                      // a number but 0
      {VT_I2, VARIANT_NOVALUEPROP, "DISP_E_TYPEMISMATCH", 0},  // not asked
      {VT_EMPTY, 0, "S_OK VT_EMPTY", 0},                       // no value needed
      {VT_ERROR, 0, "DISP_E_TYPEMISMATCH", 0},                 // no value would do
  };
  for (const auto& c : cases) {
    const int reads = object.ValueReads();
    VARIANT result;
    VariantInit(&result);
    const HRESULT hr = VariantChangeType(&result, &source, c.flags, c.target);
    EXPECT_EQ(Outcome(hr, result), c.outcome) << c.target;
    EXPECT_EQ(object.ValueReads() - reads, c.reads) << c.target;
    VariantClear(&result);
    EXPECT_EQ(object.References(), 0u) << c.target;
  }
}

TEST(VariantOfAnObject, IsAMismatchWhenItsValuePropertyFails) {
  for (HRESULT failure : {E_FAIL, DISP_E_MEMBERNOTFOUND, DISP_E_OVERFLOW}) {
    CountedObject object;
    object.FailValue(failure);
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_DISPATCH;
    source.pdispVal = &object;
    MadeVariant destination(Text(u"old"));
    EXPECT_EQ(VariantChangeType(destination.Get(), &source, 0, VT_I4), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(object.ValueReads(), 1);
    EXPECT_EQ(Describe(*destination.Get()), "VT_BSTR \"old\"");
    EXPECT_EQ(object.References(), 0u);
  }
}

TEST(VariantOfAnObject, ReadsOnWhenItsValueIsAnotherObject) {
  CountedObject inner;
  MadeVariant number(I4(5));
  inner.SetValue(*number.Get());
  CountedObject outer;
  VARIANT held;
  VariantInit(&held);
  held.vt = VT_DISPATCH;
  held.pdispVal = &inner;
  outer.SetValue(held);
  VARIANT source = held;
  source.pdispVal = &outer;
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(Outcome(VariantChangeType(&result, &source, 0, VT_I4), result), "S_OK VT_I4 5");
  EXPECT_EQ(outer.ValueReads(), 1);
  EXPECT_EQ(inner.ValueReads(), 1);
  // Only outer's own value still refers to inner.
  EXPECT_EQ(inner.References(), 1u);
  MadeVariant nothing(Empty());
  outer.SetValue(*nothing.Get());
  EXPECT_EQ(inner.References(), 0u);
}

TEST(VariantOfAnObject, BecomesTheOtherInterfaceWithAReferenceOfItsOwn) {
  CountedObject object;
  for (VARTYPE from : {VT_DISPATCH, VT_UNKNOWN}) {
    for (VARTYPE to : {VT_DISPATCH, VT_UNKNOWN}) {
      VARIANT source;
      VariantInit(&source);
      source.vt = from;
      source.pdispVal = &object;
      VARIANT result;
      VariantInit(&result);
      ASSERT_EQ(VariantChangeType(&result, &source, 0, to), S_OK) << from << " " << to;
      EXPECT_EQ(result.vt, to);
      EXPECT_EQ(result.punkVal, static_cast<IUnknown*>(&object));
      EXPECT_EQ(object.References(), 1u);
      EXPECT_EQ(VariantClear(&result), S_OK);
      EXPECT_EQ(object.References(), 0u);
    }
  }
}

}  // namespace kelvaron::fakes
