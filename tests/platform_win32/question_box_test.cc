// The message box and the formatter of user32. The tests run headless (the
// Wine runner unsets DISPLAY), where the box cannot be shown.
#include "platform/question_box.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "platform/services.h"

namespace kelvaron::platform {
namespace {

TEST(QuestionBox, WithoutADisplayGivesNoAnswerAndNeverYes) {
  int const answer = SystemServices().questions->MessageBoxA(
      nullptr, "Close notepad.exe (process 42)?", "WARNING", MB_YESNO | MB_ICONWARNING);
  EXPECT_NE(answer, IDYES);
  // MessageBoxA returns 0 when it fails to show a box, which is none of the button values, so a
  // caller that acts on IDYES alone does nothing here.
  EXPECT_EQ(answer, 0);
}

TEST(FormattedText, FormatsAsTheSystemDoes) {
  char buffer[1024];
  const char* expected = "Close notepad.exe (process 1234)?";
  EXPECT_EQ(wsprintfA(buffer, "Close %s (process %lu)?", "notepad.exe", 1234ul),
            static_cast<int>(std::strlen(expected)));
  EXPECT_STREQ(buffer, expected);
  expected = "-5|7|0000BEEF|z|%";
  // %08X fills 0xBEEF up to eight digits with zeros, and %% writes one percent sign without using
  // an argument.
  EXPECT_EQ(wsprintfA(buffer, "%d|%u|%08X|%c|%%", -5, 7u, 0xBEEFu, 'z'),
            static_cast<int>(std::strlen(expected)));
  EXPECT_STREQ(buffer, expected);
  EXPECT_EQ(wsprintfA(buffer, ""), 0);
  EXPECT_STREQ(buffer, "");
}

TEST(FormattedText, StopsAt1024BytesWithTheNulAndDoesNotCountIt) {
  const std::string longText(2000, 'x');
  char buffer[1100];
  // The marks show which bytes the formatter left alone.
  std::memset(buffer, '#', sizeof buffer);
  // Of the 2000 letters 1023 are kept, at 0 to 1022, and the NUL is at 1023, so the byte at 1024
  // must still be a mark.
  EXPECT_EQ(wsprintfA(buffer, "%s", longText.c_str()), 1023);
  EXPECT_EQ(std::strlen(buffer), 1023u);
  EXPECT_EQ(buffer[1024], '#');
}

}  // namespace
}  // namespace kelvaron::platform
