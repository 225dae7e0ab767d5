// The tokenizer: white space, plain and quoted tokens, and the capacity of
// the buffer they are read into.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/automation_results.h"
#include "platform/constants.h"
#include "registration/script_limits.h"
#include "registration/script_parser.h"

namespace kelvaron::registration {
namespace {

using namespace platform;

struct Tokens {
  std::vector<std::string> read;
  // The result of the read after the last token in read.
  HRESULT last;
};

// Every token of text, read into buffers of capacity bytes, until a read
// fails.
Tokens ReadAll(const std::string& text, int capacity = kTokenCapacity) {
  const ReplacementTable table;
  ScriptParser parser(table);
  parser.SetCursor(text.c_str());
  Tokens tokens;
  std::vector<char> buffer(static_cast<std::size_t>(capacity));
  for (;;) {
    tokens.last = parser.ReadToken(buffer.data(), capacity);
    if (FAILED(tokens.last)) return tokens;
    tokens.read.emplace_back(buffer.data());
  }
}

struct TokenCase {
  const char* text;
  std::vector<std::string> tokens;
};

TEST(ReadToken, SplitsAtWhiteSpaceAndReadsQuotes) {
  const TokenCase cases[] = {
      {"Key=s 'x'", {"Key=s", "x"}},
      {"it's", {"it's"}},
      {"'it''s'", {"it's"}},
      {"''", {""}},
      {"'' ''", {"", ""}},
      {"'abc'def", {"abc", "def"}},
      {"'a b\t{ } = \r\n'", {"a b\t{ } = \r\n"}},
      {"''''", {"'"}},
      {" \t\r\n a \r\n b ", {"a", "b"}},
      // Vertical tab, form feed and bytes of 0x80 and above are no white
      // space.
      {"\va\fb \x85", {"\va\fb", "\x85"}},
      {"{}x=", {"{}x="}},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.text);
    const Tokens tokens = ReadAll(c.text);
    EXPECT_EQ(tokens.read, c.tokens);
    EXPECT_EQ(tokens.last, DISP_E_EXCEPTION);
  }
}

TEST(ReadToken, RefusesAQuoteWithoutItsEndAndAnEndWhereATokenIsDue) {
  for (const char* text : {"'abc", "'it''", "'", "", "   ", "a 'b"}) {
    SCOPED_TRACE(text);
    const std::string copy = text;
    const ReplacementTable table;
    ScriptParser parser(table);
    parser.SetCursor(copy.c_str());
    char buffer[kTokenCapacity];
    HRESULT hr = S_OK;
    while ((hr = parser.ReadToken(buffer, kTokenCapacity)) == S_OK) {
    }
    EXPECT_EQ(hr, DISP_E_EXCEPTION);
    EXPECT_EQ(*parser.Cursor(), '\0') << "the cursor stays at the end";
  }
}

TEST(ReadToken, HoldsFewerThanTheCapacityLessTwoBytes) {
  for (const int capacity : {kTokenCapacity, kNameCapacity}) {
    SCOPED_TRACE(capacity);
    const std::string longest(static_cast<std::size_t>(capacity - 2), 'a');
    const std::string tooLong = longest + "a";
    EXPECT_EQ(ReadAll(longest, capacity).read, std::vector<std::string>{longest});
    EXPECT_EQ(ReadAll("'" + longest + "'", capacity).read, std::vector<std::string>{longest});
    EXPECT_EQ(ReadAll(tooLong, capacity).read, std::vector<std::string>{});
    EXPECT_EQ(ReadAll("'" + tooLong + "'", capacity).read, std::vector<std::string>{});
    // A doubled apostrophe counts as the one it stands for.
    const std::string quoted = std::string(static_cast<std::size_t>(capacity - 3), 'a') + "'";
    EXPECT_EQ(ReadAll("'" + quoted + "''", capacity).read, std::vector<std::string>{quoted});
  }
}

TEST(SkipBlanks, StopsAtTheFirstOtherCharacterAndAtTheEnd) {
  const ReplacementTable table;
  ScriptParser parser(table);
  const std::string text = " \t\r\n\vx";
  parser.SetCursor(text.c_str());
  parser.SkipBlanks();
  EXPECT_EQ(parser.Cursor(), text.c_str() + 4);
  const std::string blanks = " \t";
  parser.SetCursor(blanks.c_str());
  parser.SkipBlanks();
  EXPECT_EQ(parser.Cursor(), blanks.c_str() + 2);
  parser.SkipBlanks();
  EXPECT_EQ(parser.Cursor(), blanks.c_str() + 2);
}

}  // namespace
}  // namespace kelvaron::registration
