// VarUI4FromStr as one table of cases for every automation runtime: the
// system's oleaut32 on Windows (Wine's under test) and our runtime on Linux
// run exactly these. Each test program includes number_text_tests.h once and
// instantiates the suite:
//
//   INSTANTIATE_TEST_SUITE_P(Name, NumberText, ::testing::ValuesIn(kNumberTextCases));
//
// The text is read as locale 0 (U.S. English) reads numbers.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "platform/constants.h"
#include "tests/fakes/variant_values.h"

namespace kelvaron::fakes {

struct NumberTextCase {
  constexpr NumberTextCase(std::u16string_view text, HRESULT result, ULONG value = 0)
      : text(text), result(result), value(value) {}

  std::u16string_view text;
  HRESULT result;
  // The number when the result is S_OK.
  ULONG value;
};

inline const NumberTextCase kNumberTextCases[] = {
    // Digits, and blanks (the Unicode spaces but U+001C to U+001F) around.
    {u"0", S_OK, 0},
    {u"42", S_OK, 42},
    {u"00042", S_OK, 42},
    {u" 42", S_OK, 42},
    {u"42 ", S_OK, 42},
    {u"  42  ", S_OK, 42},
    {u"\t42\n", S_OK, 42},
    {u"\r\v\f42", S_OK, 42},
    {u"\u008542", S_OK, 42},
    {u"\u00A042\u00A0", S_OK, 42},
    {u"\u1680\u2000\u200A\u2028\u2029\u202F\u205F\u300042", S_OK, 42},
    {u"\u001C42", kMismatch},
    {u"\uFEFF42", kMismatch},
    {u"\u200B42", kMismatch},
    {u"4294967295", S_OK, 4294967295},
    {u"04294967295", S_OK, 4294967295},
    {u"4294967296", kOverflow},
    {u"99999999999999999999", kOverflow},
    {u"", kMismatch},
    {u" ", kMismatch},
    {u"abc", kMismatch},
    {u"12abc", kMismatch},
    {u"1 2", kMismatch},
    {u"1 000", kMismatch},
    {u"1'000", kMismatch},
    {u"\uFF11", kMismatch},
    {u"\u0661", kMismatch},
    {u"Infinity", kMismatch},
    {u"NaN", kMismatch},
    {u"True", kMismatch},
    {u"#5#", kMismatch},
    {u"1:00", kMismatch},
    {u"12/25/2020", kMismatch},
    {u"0x10", kMismatch},

    // Signs, before or after, a minus or parentheses making the number
    // negative, which overflows but for what rounds to 0.
    {u"+42", S_OK, 42},
    {u"+ 42", S_OK, 42},
    {u"  +  42", S_OK, 42},
    {u"5+", S_OK, 5},
    {u"5++", S_OK, 5},
    {u"-0", S_OK, 0},
    {u"+0", S_OK, 0},
    {u"-1", kOverflow},
    {u"- 42", kOverflow},
    {u"42-", kOverflow},
    {u"42 -", kOverflow},
    {u"5--", kOverflow},
    {u"+-5", kOverflow},
    {u"+5-", kOverflow},
    {u"-5+", kOverflow},
    {u"++5", kMismatch},
    {u"--5", kMismatch},
    {u"+5+", kMismatch},
    {u"-42-", kMismatch},
    {u"- 5 -", kMismatch},
    {u"-", kMismatch},
    {u"+", kMismatch},
    {u"(5)", kOverflow},
    {u"( 5 )", kOverflow},
    {u"(-5)", kOverflow},
    {u"-(5)", kOverflow},
    {u"(5)-", kOverflow},
    {u"(0)", S_OK, 0},
    {u"(0.5)", S_OK, 0},
    {u"(0.6)", kOverflow},
    {u"-(0)", S_OK, 0},
    {u"(5", kMismatch},
    {u"5)", kMismatch},
    {u"( 5", kMismatch},
    {u"5 )", kMismatch},
    {u"5 x", kMismatch},

    // A currency sign before (once) or after.
    {u"$5", S_OK, 5},
    {u"$ 5", S_OK, 5},
    {u"5$", S_OK, 5},
    {u"5 $", S_OK, 5},
    {u"5$$", S_OK, 5},
    {u"$5$", S_OK, 5},
    {u"$+5", S_OK, 5},
    {u"+$5", S_OK, 5},
    {u"$5.5", S_OK, 6},
    {u"$1,000.5", S_OK, 1000},
    {u"$-5", kOverflow},
    {u"-$5", kOverflow},
    {u"($5)", kOverflow},
    {u"$$5", kMismatch},

    // Thousands separators after the first digit, anywhere.
    {u"1,000", S_OK, 1000},
    {u"1,000,000", S_OK, 1000000},
    {u"1,00", S_OK, 100},
    {u"1,2,3", S_OK, 123},
    {u"1,,5", S_OK, 15},
    {u"5,", S_OK, 5},
    {u",5", kMismatch},
    {u",", kMismatch},

    // A fraction, rounded half to even from all of its digits.
    {u"0.5", S_OK, 0},
    {u"1.5", S_OK, 2},
    {u"2.5", S_OK, 2},
    {u"3.5", S_OK, 4},
    {u"0.6", S_OK, 1},
    {u"0.45", S_OK, 0},
    {u"0.95", S_OK, 1},
    {u"1.05", S_OK, 1},
    {u"10.06", S_OK, 10},
    {u"2.4999", S_OK, 2},
    {u"2.5000001", S_OK, 3},
    {u".5", S_OK, 0},
    {u"5.", S_OK, 5},
    {u"-0.4", S_OK, 0},
    {u"-0.5", S_OK, 0},
    {u"-.5", S_OK, 0},
    {u"-0.6", kOverflow},
    {u"1,000.5", S_OK, 1000},
    {u"0.50000000000000000001", S_OK, 1},
    {u"2.5000000000000000000000000000000000000000000000000000000000000000000000000000000001", S_OK,
     3},
    {u"0.49999999999999999999999999999999999", S_OK, 0},
    {u"4294967294.5", S_OK, 4294967294},
    {u"4294967295.4", S_OK, 4294967295},
    {u"4294967295.4999999999999999999999999", S_OK, 4294967295},
    {u"4294967295.5", kOverflow},
    {u"4294967295.50000001", kOverflow},
    {u"0.0000001", S_OK, 0},
    {u".", kMismatch},
    {u"1.2.3", kMismatch},
    {u"1.5.", kMismatch},
    {u"5 .5", kMismatch},
    {u"5. 5", kMismatch},

    // An exponent, but after a leading currency sign.
    {u"1e3", S_OK, 1000},
    {u"1E3", S_OK, 1000},
    {u"1e+2", S_OK, 100},
    {u"1e-1", S_OK, 0},
    {u"1.5e1", S_OK, 15},
    {u"1.e1", S_OK, 10},
    {u"25e-1", S_OK, 2},
    {u"35e-1", S_OK, 4},
    {u"1,000e3", S_OK, 1000000},
    {u"1e3,", S_OK, 1000},
    {u"5e3$", S_OK, 5000},
    {u"1e0000000003", S_OK, 1000},
    {u"4.294967295e9", S_OK, 4294967295},
    {u"4.2949672955e9", kOverflow},
    {u"1.23456789012345678901234567890e9", S_OK, 1234567890},
    {u"12345678901234567890123456789e-20", S_OK, 123456789},
    {u"4294967295000000000000000000000000000e-27", S_OK, 4294967295},
    {u"4294967295000000000000000000000000000e-26", kOverflow},
    {u"0e999999", S_OK, 0},
    {u"1e-400", S_OK, 0},
    {u"1e-99999999999", S_OK, 0},
    {u"1e10", kOverflow},
    {u"1e400", kOverflow},
    {u"1e99999999999", kOverflow},
    {u"$5e3", kMismatch},
    {u"1e", kMismatch},
    {u"1e+", kMismatch},
    {u"1e 3", kMismatch},
    {u"1 e3", kMismatch},
    {u"1e+ 3", kMismatch},
    {u"1e3.5", kMismatch},
    {u"1d3", kMismatch},
    {u"e5", kMismatch},
    {u".e1", kMismatch},

    // &H hexadecimal and &O octal digits, signs and parentheses aside.
    {u"&H10", S_OK, 16},
    {u"&h10", S_OK, 16},
    {u"&Hffffffff", S_OK, 4294967295},
    {u"&HFFFFFFFF", S_OK, 4294967295},
    {u"&H80000000", S_OK, 2147483648},
    {u"&H00000000000000000000000000000000000000FF", S_OK, 255},
    {u" &H10 ", S_OK, 16},
    {u"-&H10", S_OK, 16},
    {u"+&H10", S_OK, 16},
    {u"(&H10)", S_OK, 16},
    {u"&H10-", S_OK, 16},
    {u"&O17", S_OK, 15},
    {u"&o17", S_OK, 15},
    {u"&O37777777777", S_OK, 4294967295},
    {u"&H100000000", kOverflow},
    {u"&HFFFFFFFFFFFFFFFF", kOverflow},
    {u"&O40000000000", kOverflow},
    {u"&H", kMismatch},
    {u"&O", kMismatch},
    {u"&", kMismatch},
    {u"&H 10", kMismatch},
    {u"&H-1", kMismatch},
    {u"&H1G", kMismatch},
    {u"&O8", kMismatch},
    {u"&H1.5", kMismatch},
    {u"&H10,", kMismatch},
    {u"&H10$", kMismatch},
    {u"$&H10", kMismatch},
    {u"&B101", kMismatch},
};

inline void PrintTo(const NumberTextCase& c, std::ostream* os) { *os << Describe(Text(c.text)); }

class NumberText : public ::testing::TestWithParam<NumberTextCase> {};

}  // namespace kelvaron::fakes
