// The names in the list's table: what a terminal would act on, and bytes that
// are no UTF-8, are shown as escapes; all else as it is.
#include <gtest/gtest.h>

#include <string>

#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "tools/text/figure_format.h"
#include "tools/text/shown_text.h"

namespace {

using kelvaron::tools::JsonString;
using kelvaron::tools::ShownKeyName;
using kelvaron::tools::ShownText;
using kelvaron::tools::TerminalText;
using kelvaron::tools::TextForm;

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

// Messages show what comes from outside as the table shows names; a key's
// full name keeps the backslashes between its names. ASCII is the same text
// in every ANSI code page, so both forms show it the same.
TEST(ShownText, EscapesAsTheTableDoesAndKeepsTheBackslashesOfAKeyName) {
  struct Case {
    std::string text;
    std::string shown;
    std::string shownAsKeyName;
  };
  const Case cases[] = {
      {"HKEY_CURRENT_USER\\Software", "HKEY_CURRENT_USER\\\\Software",
       "HKEY_CURRENT_USER\\Software"},
      {"HKEY_\x1b[2J\\x]\n\"planted\"=\"1\"", "HKEY_\\e[2J\\\\x]\\n\"planted\"=\"1\"",
       "HKEY_\\e[2J\\x]\\n\"planted\"=\"1\""},
      {"title\r\x1b]0;T\a\\\\", "title\\r\\e]0;T\\x07\\\\\\\\", "title\\r\\e]0;T\\x07\\\\"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    for (const TextForm form : {TextForm::kUtf8, TextForm::kAnsi}) {
      EXPECT_EQ(ShownText(c.text, form), c.shown) << c.shown;
      EXPECT_EQ(ShownKeyName(c.text, form), c.shownAsKeyName) << c.shownAsKeyName;
    }
  }
}

// Bytes that are not UTF-8 are shown as bytes; C1 controls escaped.
TEST(ShownText, ShowsBytesThatAreNotTextAsBytes) {
  if (kelvaron::platform::GetACP() != kelvaron::platform::CP_UTF8) {
    GTEST_SKIP() << "the ANSI code page is not UTF-8: every byte is text in it";
  }
  for (const TextForm form : {TextForm::kUtf8, TextForm::kAnsi}) {
    EXPECT_EQ(ShownText("caf\xc3\xa9 not\xfftext\xc2\x9b", form),
              "caf\xc3\xa9 not\\xfftext\\u009b");
    EXPECT_EQ(ShownKeyName("HKCU\\not\xfftext\\\xc0\xaf", form), "HKCU\\not\\xfftext\\\\xc0\\xaf");
  }
}

TEST(JsonString, EscapesQuotesBackslashesAndC0Controls) {
  EXPECT_EQ(JsonString("a\"b\\c\n\r\t\x1b\xc2\x9b"), "\"a\\\"b\\\\c\\n\\r\\t\\u001b\xc2\x9b\"");
}

}  // namespace
