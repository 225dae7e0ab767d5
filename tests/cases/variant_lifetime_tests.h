// The tests of VariantClear and VariantCopy: the tables of
// variant_lifetime_cases.h, and variants that hold objects. Included by
// exactly one file of each test program, which instantiates the tables.
#pragma once

#include <gtest/gtest.h>

#include "platform/constants.h"
#include "tests/cases/variant_lifetime_cases.h"
#include "tests/fakes/counted_object.h"

namespace kelvaron::fakes {

TEST_P(VariantClearing, EmptiesTheVariantsOfEveryType) {
  const LifetimeCase& c = GetParam();
  MadeVariant variant(c.value);
  const std::string before = Describe(*variant.Get());
  const HRESULT hr = VariantClear(variant.Get());
  EXPECT_EQ(ResultName(hr), ResultName(c.result)) << before;
  // A failure leaves the variant as it was.
  EXPECT_EQ(Describe(*variant.Get()), hr == S_OK ? "VT_EMPTY" : before);
  if (hr != S_OK) VariantInit(variant.Get());
}

TEST_P(VariantCopying, CopiesIntoTheDestinationOrLeavesIt) {
  const LifetimeCase& c = GetParam();
  MadeVariant source(c.value);
  MadeVariant destination(Text(u"old"));
  const HRESULT hr = VariantCopy(destination.Get(), source.Get());
  EXPECT_EQ(Outcome(hr, *destination.Get()), ExpectedOutcome(c.result, c.copy));
  if (hr != S_OK) {
    EXPECT_EQ(Describe(*destination.Get()), "VT_BSTR \"old\"");
  }
  if (hr == S_OK && c.value.vt == VT_BSTR) {
    EXPECT_NE(destination.Get()->bstrVal, source.Get()->bstrVal) << "a string of its own";
  }
  if (hr == S_OK && c.value.reference != Value::Reference::kNone) {
    EXPECT_EQ(destination.Get()->byref, source.Get()->byref) << "the same reference";
    VariantInit(destination.Get());
  }
}

TEST(VariantOfAnObject, ClearingReleasesItButNotThroughAReference) {
  CountedObject object;
  for (VARTYPE vt : {VT_DISPATCH, VT_UNKNOWN}) {
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = vt;
    variant.pdispVal = &object;
    object.AddRef();
    EXPECT_EQ(VariantClear(&variant), S_OK);
    EXPECT_EQ(object.References(), 0u) << vt;
  }
  IDispatch* held = &object;
  VARIANT reference;
  VariantInit(&reference);
  reference.vt = VT_BYREF | VT_DISPATCH;
  reference.ppdispVal = &held;
  EXPECT_EQ(VariantClear(&reference), S_OK);
  EXPECT_EQ(reference.vt, VT_EMPTY);
  EXPECT_EQ(object.References(), 0u);
}

TEST(VariantOfAnObject, CopyingAddsAReference) {
  CountedObject object;
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_DISPATCH;
  source.pdispVal = &object;
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
  EXPECT_EQ(copy.pdispVal, &object);
  EXPECT_EQ(object.References(), 1u);
  EXPECT_EQ(VariantClear(&copy), S_OK);
  EXPECT_EQ(object.References(), 0u);
}

TEST(VariantCopiedOntoItself, StaysAsItWas) {
  MadeVariant variant(Text(u"same"));
  const BSTR before = variant.Get()->bstrVal;
  EXPECT_EQ(VariantCopy(variant.Get(), variant.Get()), S_OK);
  EXPECT_EQ(variant.Get()->bstrVal, before);
  EXPECT_EQ(Describe(*variant.Get()), "VT_BSTR \"same\"");
}

TEST(VariantCopiedOntoABadType, LeavesTheDestination) {
  MadeVariant source(I4(5));
  VARIANT destination;
  VariantInit(&destination);
  destination.vt = 0x7F;
  EXPECT_EQ(VariantCopy(&destination, source.Get()), DISP_E_BADVARTYPE);
  EXPECT_EQ(destination.vt, 0x7F);
}

}  // namespace kelvaron::fakes
