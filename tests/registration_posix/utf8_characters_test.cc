// On Linux the ANSI code page is UTF-8, whose characters take up to four
// bytes. A character is stored in a token only when it fits whole with the
// NUL, and the expanded text grows by the whole character; the limits for
// characters of one and two bytes stay as they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/automation_results.h"
#include "platform/constants.h"
#include "platform/services.h"
#include "registration/script_limits.h"
#include "registration/script_parser.h"

namespace kelvaron::registration {
namespace {

using namespace platform;

HRESULT ReadOne(const std::string& text, std::string& token) {
  const ReplacementTable table;
  ScriptParser parser(table);
  parser.SetCursor(text.c_str());
  std::vector<char> buffer(kTokenCapacity, 'x');
  const HRESULT hr = parser.ReadToken(buffer.data(), kTokenCapacity);
  token = buffer.data();
  return hr;
}

TEST(Utf8Tokens, StoreACharacterOnlyWhenItFitsWholeWithTheNul) {
  const struct {
    const char* character;
    // The most single bytes before it that still let it in.
    int most;
  } cases[] = {
      {"\xC3\xA9", 4093},          // two bytes, as a double-byte character: up to C - 1
      {"\xE2\x82\xAC", 4092},      // three bytes
      {"\xF0\x9F\x98\x80", 4091},  // four bytes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.character);
    for (const bool quoted : {false, true}) {
      const std::string fits = std::string(static_cast<std::size_t>(c.most), 'a') + c.character;
      const std::string over = "a" + fits;
      std::string token;
      EXPECT_EQ(ReadOne(quoted ? "'" + fits + "'" : fits, token), S_OK);
      EXPECT_EQ(token, fits);
      EXPECT_EQ(ReadOne(quoted ? "'" + over + "'" : over, token), DISP_E_EXCEPTION);
    }
  }
}

TEST(Utf8Tokens, NeverTakeAContinuationByteForADelimiter) {
  // U+0C27 is E0 B0 A7 and U+275C is E2 9D 9C: no byte of either is a
  // delimiter, and a malformed byte is a character of its own.
  std::string token;
  EXPECT_EQ(ReadOne("K\xE0\xB0\xA7\xE2\x9D\x9C\xFF' x", token), S_OK);
  EXPECT_EQ(token, "K\xE0\xB0\xA7\xE2\x9D\x9C\xFF'");
}

TEST(Utf8Expansion, GrowsByWholeCharacters) {
  ReplacementTable table;
  // Eight characters of four bytes into a buffer of six.
  ASSERT_EQ(table.Insert(u"M",
                         u"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"
                         u"\U0001F600\U0001F600"),
            S_OK);
  ASSERT_EQ(table.Insert(u"E", u"\u00E9t\u00E9"), S_OK);
  ScriptParser parser(table);
  LPSTR expanded = nullptr;
  ASSERT_EQ(parser.ExpandReplacements("%M%", &expanded), S_OK);
  std::string smileys;
  for (int i = 0; i < 8; ++i) smileys += "\xF0\x9F\x98\x80";
  EXPECT_EQ(std::string(expanded), smileys);
  Tasks().CoTaskMemFree(expanded);
  ASSERT_EQ(parser.ExpandReplacements("\xE2\x82\xAC%e%\xE2\x82\xAC", &expanded), S_OK);
  EXPECT_EQ(std::string(expanded), "\xE2\x82\xAC\xC3\xA9t\xC3\xA9\xE2\x82\xAC");
  Tasks().CoTaskMemFree(expanded);
}

}  // namespace
}  // namespace kelvaron::registration
