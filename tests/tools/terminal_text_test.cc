// The names in the list's table: what a terminal would act on, and bytes that
// are no UTF-8, are shown as escapes; all else as it is.
#include <gtest/gtest.h>

#include <string>

#include "tools/figure_format.h"

namespace {

using kelvaron::tools::JsonString;
using kelvaron::tools::TerminalText;

TEST(TerminalText, EscapesControlsBackslashesAndBytesThatAreNoUtf8) {
  struct Case {
    std::string name;
    std::string shown;
  };
  const Case cases[] = {
      {"notepad.exe", "notepad.exe"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"rr\x1b]0;T\a\x1b[2J", "rr\\e]0;T\\x07\\e[2J"},
      {"rr\nFAKE 99 rows", "rr\\nFAKE 99 rows"},
      {"a\rb\tc\x7f", "a\\rb\\tc\\x7f"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"back\\slash", "back\\\\slash"},
      // C1 controls: U+0080, U+009B (CSI) and U+009F; U+00A0 is none.
      {"\xc2\x80\xc2\x9b\xc2\x9f\xc2\xa0", "\\u0080\\u009b\\u009f\xc2\xa0"},
      // A lone continuation byte, a cut sequence, an overlong form, a
      // surrogate and a byte that never begins one.
      {"\x80", "\\x80"},
      {"x\xe2\x82", "x\\xe2\\x82"},
      {"\xc0\xaf", "\\xc0\\xaf"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"\xffZ", "\\xffZ"},
  };
  for (const Case& c : cases) EXPECT_EQ(TerminalText(c.name), c.shown) << c.shown;
}

TEST(JsonString, EscapesQuotesBackslashesAndC0Controls) {
  EXPECT_EQ(JsonString("a\"b\\c\n\r\t\x1b\xc2\x9b"), "\"a\\\"b\\\\c\\n\\r\\t\\u001b\xc2\x9b\"");
}

}  // namespace
