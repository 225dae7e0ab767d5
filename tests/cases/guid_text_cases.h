// GUIDs as text, CLSIDFromString and StringFromGUID2, as one set of cases
// for every automation runtime: the system's ole32 on Windows (Wine's under
// test) and our runtime on Linux run exactly these. Each test program
// includes guid_text_tests.h once and instantiates the suite:
//
//   INSTANTIATE_TEST_SUITE_P(Name, GuidText, ::testing::ValuesIn(kGuidTextCases));
//
// No text here is a registered ProgID, which only Windows would look up.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "platform/constants.h"
#include "tests/fakes/variant_values.h"

namespace kelvaron::fakes {

struct GuidTextCase {
  constexpr GuidTextCase(std::u16string_view text, HRESULT result, GUID guid = {})
      : text(text), result(result), guid(guid) {}

  std::u16string_view text;
  HRESULT result;
  // The GUID read when the result is S_OK.
  GUID guid;
};

inline constexpr GUID kSampleGuid = {
    0x12345678, 0x9ABC, 0xDEF0, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}};
inline constexpr GUID kAllOnesGuid = {
    0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
inline constexpr HRESULT kNoClass = CO_E_CLASSSTRING;

inline const GuidTextCase kGuidTextCases[] = {
    {u"{12345678-9ABC-DEF0-1234-56789ABCDEF0}", S_OK, kSampleGuid},
    {u"{12345678-9abc-def0-1234-56789abcdef0}", S_OK, kSampleGuid},
    {u"{00000000-0000-0000-0000-000000000000}", S_OK, GUID{}},
    {u"{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}", S_OK, kAllOnesGuid},
    // Braces required, nothing before or after.
    {u"12345678-9ABC-DEF0-1234-56789ABCDEF0", kNoClass},
    {u"{12345678-9ABC-DEF0-1234-56789ABCDEF0", kNoClass},
    {u"{12345678-9ABC-DEF0-1234-56789ABCDEF0]", kNoClass},
    {u"(12345678-9ABC-DEF0-1234-56789ABCDEF0)", kNoClass},
    {u"{12345678-9ABC-DEF0-1234-56789ABCDEF0}x", kNoClass},
    {u"{12345678-9ABC-DEF0-1234-56789ABCDEF0} ", kNoClass},
    {u" {12345678-9ABC-DEF0-1234-56789ABCDEF0}", kNoClass},
    // Every group of its width, of hexadecimal digits only.
    {u"{12345678-9ABC-DEF0-123456789ABCDEF0}", kNoClass},
    {u"{1234567-89ABC-DEF0-1234-56789ABCDEF0}", kNoClass},
    {u"{12345678-9ABC-DEF0-1234-56789ABCDEF}", kNoClass},
    {u"{12345678-9ABC-DEF0-1234-56789ABCDEF00}", kNoClass},
    {u"{12345678-9ABC-DEF0-1234-56789ABCDEFG}", kNoClass},
    {u"{g2345678-9ABC-DEF0-1234-56789ABCDEF0}", kNoClass},
    {u"{12345678_9ABC-DEF0-1234-56789ABCDEF0}", kNoClass},
    {u"{+2345678-9ABC-DEF0-1234-56789ABCDEF0}", kNoClass},
    {u"{ 2345678-9ABC-DEF0-1234-56789ABCDEF0}", kNoClass},
    {u"{0x345678-9ABC-DEF0-1234-56789ABCDEF0}", kNoClass},
    {u"{\uFF112345678-9ABC-DEF0-1234-56789ABCDEF0}", kNoClass},
    {u"{}", kNoClass},
    {u"{", kNoClass},
    {u"}", kNoClass},
    {u"", kNoClass},
    {u"x", kNoClass},
    // A ProgID that is registered nowhere.
    {u"Kelvaron.NoSuchProgram", kNoClass},
};

inline void PrintTo(const GuidTextCase& c, std::ostream* os) { *os << Describe(Text(c.text)); }

class GuidText : public ::testing::TestWithParam<GuidTextCase> {};

}  // namespace kelvaron::fakes
