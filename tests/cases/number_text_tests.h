// The test of VarUI4FromStr on the table of number_text_cases.h. Included by
// exactly one file of each test program, which instantiates the table.
#pragma once

#include <gtest/gtest.h>

#include "platform/constants.h"
#include "tests/cases/number_text_cases.h"

namespace kelvaron::fakes {

TEST_P(NumberText, ReadsAsThePlatformReadsForLocaleZero) {
  const NumberTextCase& c = GetParam();
  const std::u16string text(c.text);
  ULONG value = 0xDEADBEEF;
  const HRESULT hr = VarUI4FromStr(text.c_str(), 0, 0, &value);
  ASSERT_EQ(ResultName(hr), ResultName(c.result));
  // A failure leaves the number unwritten.
  EXPECT_EQ(value, c.result == S_OK ? c.value : 0xDEADBEEF);
}

}  // namespace kelvaron::fakes
