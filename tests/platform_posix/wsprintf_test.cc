/*
 * Checks wsprintfA: the length it returns, its limit of 1024 bytes with the NUL, and that the
 * limit does not split a UTF-8 character.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/question_box.h"

namespace kelvaron::platform {
namespace {

TEST(WsprintfATest, FormatsAndGivesTheLength) {
  char buffer[1024];
  EXPECT_EQ(wsprintfA(buffer, "Close %s (%lu)?", "notepad.exe", 42ul), 23);
  EXPECT_STREQ(buffer, "Close notepad.exe (42)?");
  EXPECT_EQ(wsprintfA(buffer, ""), 0);
  EXPECT_STREQ(buffer, "");
}

TEST(WsprintfATest, WritesAtMost1024BytesWithTheNul) {
  char buffer[2048];
  std::memset(buffer, '#', sizeof buffer);
  std::string longText(3000, 'a');
  EXPECT_EQ(wsprintfA(buffer, "%s", longText.c_str()), 1023);
  EXPECT_EQ(std::strlen(buffer), 1023u);
  // The first byte past the limit keeps its filler although the buffer has room.
  EXPECT_EQ(buffer[1024], '#');
  std::memset(buffer, '#', sizeof buffer);
  // 1023 characters and the NUL fill the limit exactly, so nothing is lost.
  EXPECT_EQ(wsprintfA(buffer, "%s", std::string(1023, 'b').c_str()), 1023);
  EXPECT_EQ(buffer[1023], '\0');
}

TEST(WsprintfATest, DoesNotCutACharacterInTwo) {
  char buffer[1024];
  // 1022 bytes and a two-byte character: the character does not fit whole.
  std::string text = std::string(1022, 'a') + "\xC3\xA9" + "tail";
  // Only one byte is left before the NUL, so both bytes of the character go.
  EXPECT_EQ(wsprintfA(buffer, "%s", text.c_str()), 1022);
  EXPECT_EQ(std::string(buffer), std::string(1022, 'a'));
  text = std::string(1021, 'a') + "\xC3\xA9" + "tail";
  // One letter fewer, and the character fits: 1021 + 2 = 1023.
  EXPECT_EQ(wsprintfA(buffer, "%s", text.c_str()), 1023);
}

}  // namespace
}  // namespace kelvaron::platform
