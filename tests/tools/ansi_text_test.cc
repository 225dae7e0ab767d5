// The text that the command gives the component: in the ANSI code page, from
// the code page that the input came in, with nothing replaced.
#include <gtest/gtest.h>

#include <string>

#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "tools/text/text_bridge.h"

namespace {

using kelvaron::platform::CP_ACP;
using kelvaron::platform::CP_UTF8;
using kelvaron::platform::UINT;
using kelvaron::tools::ToAnsiText;

// What a Windows console in code page 850 gives, converted to the Western
// ANSI code page: a character that 1252 lacks is refused, never written as
// a default character or a look-alike (the best fit of U+221E is "8").
TEST(ToAnsiText, ConvertsFromTheInputsCodePageAndRefusesWhatTheAnsiOneLacks) {
  if (kelvaron::platform::GetACP() != 1252) {
    GTEST_SKIP() << "the conversion is seen where the ANSI code page is 1252 (Windows, Western); "
                    "here it is "
                 << kelvaron::platform::GetACP();
  }
  const struct {
    std::string input;
    UINT codePage;
    bool converts;
    std::string ansi;
  } cases[] = {
      {"caf\x82", 850, true, "caf\xe9"},
      {"caf\xe9", CP_ACP, true, "caf\xe9"},
      {"caf\xc3\xa9 \xe2\x80\xa0", CP_UTF8, true, "caf\xe9 \x86"},
      {"\xb0", 850, false, ""},              // U+2591, which 1252 lacks
      {"\xe2\x88\x9e", CP_UTF8, false, ""},  // U+221E, whose best fit is "8"
      {"caf\xe2\x82", CP_UTF8, false, ""},   // a cut sequence
      {"caf\xc3\xa9", CP_UTF8, true, "caf\xe9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input + " in " + std::to_string(c.codePage));
    std::string ansi = "left over";
    EXPECT_EQ(ToAnsiText(c.input, c.codePage, ansi), c.converts);
    EXPECT_EQ(ansi, c.ansi);
  }
}

}  // namespace
