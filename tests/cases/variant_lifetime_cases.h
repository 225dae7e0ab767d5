// VariantClear and VariantCopy as one set of cases for every automation
// runtime: the system's oleaut32 on Windows (Wine's under test) and our
// runtime on Linux run exactly these. Each test program includes
// variant_lifetime_tests.h once and instantiates the suites:
//
//   INSTANTIATE_TEST_SUITE_P(Name, VariantClearing, ::testing::ValuesIn(kVariantClearCases));
//   INSTANTIATE_TEST_SUITE_P(Name, VariantCopying, ::testing::ValuesIn(kVariantCopyCases));
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "platform/constants.h"
#include "tests/fakes/variant_values.h"

namespace kelvaron::fakes {

struct LifetimeCase {
  constexpr LifetimeCase(Value value, HRESULT result, Value copy = {})
      : value(value), result(result), copy(copy) {}

  Value value;
  HRESULT result;
  // What VariantCopy makes of the value when the result is S_OK.
  Value copy;
};

// Which types VariantClear accepts: the values of variants, alone, as an
// array or by reference.
inline const LifetimeCase kVariantClearCases[] = {
    {Empty(), S_OK},
    {Null(), S_OK},
    {I2(5), S_OK},
    {I4(5), S_OK},
    {R4(1.5f), S_OK},
    {R8(1.5), S_OK},
    {Tagged(VT_CY), S_OK},
    {Tagged(VT_DATE), S_OK},
    {Text(u"held"), S_OK},
    {NullText(), S_OK},
    {Tagged(VT_DISPATCH), S_OK},
    {Error(5), S_OK},
    {Bool(-1), S_OK},
    {Tagged(VT_VARIANT), S_OK},
    {Tagged(VT_UNKNOWN), S_OK},
    {Tagged(VT_DECIMAL), S_OK},
    {I1(5), S_OK},
    {UI1(5), S_OK},
    {UI2(5), S_OK},
    {UI4(5), S_OK},
    {I8(5), S_OK},
    {UI8(5), S_OK},
    {Int(5), S_OK},
    {UInt(5), S_OK},
    {Tagged(VT_RECORD), S_OK},
    {Tagged(VT_CLSID), S_OK},
    {Tagged(VT_ARRAY | VT_I4), S_OK},
    {ByRef(I4(5)), S_OK},
    {ByRef(Text(u"referenced")), S_OK},
    {ByRefVariant(Text(u"referenced")), S_OK},
    {Tagged(VT_ARRAY | VT_BYREF | VT_I4), S_OK},
    {Tagged(15), kBadType},
    {Tagged(VT_VOID), kBadType},
    {Tagged(VT_HRESULT), kBadType},
    {Tagged(VT_PTR), kBadType},
    {Tagged(VT_SAFEARRAY), kBadType},
    {Tagged(VT_CARRAY), kBadType},
    {Tagged(VT_USERDEFINED), kBadType},
    {Tagged(VT_LPSTR), kBadType},
    {Tagged(VT_LPWSTR), kBadType},
    {Tagged(32), kBadType},
    {Tagged(VT_INT_PTR), kBadType},
    {Tagged(VT_UINT_PTR), kBadType},
    {Tagged(VT_FILETIME), kBadType},
    {Tagged(0x7F), kBadType},
    {Tagged(0xFFF), kBadType},
    {Tagged(VT_BYREF | VT_EMPTY), kBadType},
    {Tagged(VT_BYREF | 0x7F), kBadType},
    {Tagged(VT_VECTOR | VT_I4), kBadType},
    {Tagged(VT_RESERVED | VT_I4), kBadType},
};

// What VariantCopy makes of a value: strings copied, references shared.
inline const LifetimeCase kVariantCopyCases[] = {
    {Text(u"ab"), S_OK, Text(u"ab")},
    {Text(std::u16string_view(u"a\0b", 3)), S_OK, Text(std::u16string_view(u"a\0b", 3))},
    {NullText(), S_OK, Text(u"")},
    {Empty(), S_OK, Empty()},
    {Null(), S_OK, Null()},
    {I4(5), S_OK, I4(5)},
    {UI8(kAllOnes), S_OK, UI8(kAllOnes)},
    {R8(2.5), S_OK, R8(2.5)},
    {Bool(-1), S_OK, Bool(-1)},
    {Error(0x80020004), S_OK, Error(0x80020004)},
    {Tagged(VT_DISPATCH), S_OK, Tagged(VT_DISPATCH)},
    {Tagged(VT_RECORD), S_OK, Tagged(VT_RECORD)},
    {Tagged(VT_ARRAY | VT_I4), S_OK, Tagged(VT_ARRAY | VT_I4)},
    {ByRef(I4(5)), S_OK, ByRef(I4(5))},
    {Tagged(15), kBadType},
    {Tagged(VT_VOID), kBadType},
    {Tagged(VT_HRESULT), kBadType},
    {Tagged(VT_INT_PTR), kBadType},
    {Tagged(VT_LPWSTR), kBadType},
    {Tagged(0x7F), kBadType},
    {Tagged(VT_BYREF | VT_EMPTY), kBadType},
    {Tagged(VT_BYREF | 0x7F), kBadType},
    {Tagged(VT_VECTOR | VT_I4), kBadType},
};

inline void PrintTo(const LifetimeCase& c, std::ostream* os) { *os << Describe(c.value); }

class VariantClearing : public ::testing::TestWithParam<LifetimeCase> {};
class VariantCopying : public ::testing::TestWithParam<LifetimeCase> {};

}  // namespace kelvaron::fakes
