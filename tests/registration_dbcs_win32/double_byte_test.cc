// Scripts in a double-byte ANSI code page, 932 (Japanese Shift-JIS), which
// Wine takes from the Japanese locale that the test runs under: a trail byte
// is never a delimiter, and replacement texts keep their characters whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/automation_results.h"
#include "platform/constants.h"
#include "platform/services.h"
#include "registration/script_limits.h"
#include "registration/script_parser.h"
#include "tests/registration_dbcs_win32/code_page.h"
#include "tests/registration_support/script_scratch.h"

namespace kelvaron::fakes {
namespace {

using namespace platform;
using registration::ReplacementTable;
using registration::ScriptParser;

// U+8868, whose second byte in code page 932 is 0x5C, the backslash's; and
// U+793A (8E A6).
constexpr char kTable[] = "\x95\x5C";
constexpr char kShow[] = "\x8E\xA6";

class DoubleByteScripts : public ScriptScratch {
 protected:
  void SetUp() override {
    ASSERT_EQ(AnsiCodePage(), 932u)
        << "this program must run in code page 932: under Wine with LANG and LC_ALL set to "
           "ja_JP.UTF-8 (Debian's locales-all provides that locale)";
    ScriptScratch::SetUp();
  }
};

TEST_F(DoubleByteScripts, TakeATrailByteOfTheBackslashsValueAsPartOfAKeyName) {
  const std::string name = std::string(kTable) + kShow;
  EXPECT_EQ(RunText(InScratch(name + " = s '" + kTable + "' { 'x" + kTable + "' }"),
                    ScriptMode::kRegister),
            S_OK);
  EXPECT_EQ(ScratchRows(),
            SortedRows({Key(name), Sz(name, "", kTable), Key(name + "\\x" + kTable)}));
  EXPECT_EQ(RunText(InScratch(name + " { 'x" + kTable + "' }"), ScriptMode::kUnregister), S_OK);
  EXPECT_EQ(ScratchRows(), std::vector<RegistryRow>{});
  // A real backslash after it still counts.
  EXPECT_EQ(RunText(InScratch(name + "\\sub"), ScriptMode::kRegister), DISP_E_EXCEPTION);
}

TEST_F(DoubleByteScripts, CopyEachCharacterOfAReplacementOnceAndWhole) {
  ReplacementTable table;
  ASSERT_EQ(table.Insert(u"M", u"\u8868\u793A%x%"), S_OK);
  ScriptParser parser(table);
  LPSTR expanded = nullptr;
  ASSERT_EQ(parser.ExpandReplacements("'%M%'", &expanded), S_OK);
  EXPECT_EQ(std::string(expanded), std::string("'") + kTable + kShow + "%x%'");
  Tasks().CoTaskMemFree(expanded);
  EXPECT_EQ(RunText(InScratch("K = s '%M%'"), ScriptMode::kRegister, &table), S_OK);
  EXPECT_EQ(ScratchRows(),
            SortedRows({Key("K"), Sz("K", "", std::string(kTable) + kShow + "%x%")}));
}

TEST_F(DoubleByteScripts, LetADoubleByteCharacterStoredLastBringATokenToTheCapacityLessOne) {
  const ReplacementTable table;
  for (const bool quoted : {false, true}) {
    const std::string fits = std::string(registration::kTokenCapacity - 3, 'a') + kTable;
    const std::string over = "a" + fits;
    std::vector<char> buffer(registration::kTokenCapacity);
    const struct {
      std::string text;
      HRESULT result;
    } cases[] = {{fits, S_OK}, {over, DISP_E_EXCEPTION}};
    for (const auto& c : cases) {
      const std::string script = quoted ? "'" + c.text + "'" : c.text;
      ScriptParser parser(table);
      parser.SetCursor(script.c_str());
      EXPECT_EQ(parser.ReadToken(buffer.data(), registration::kTokenCapacity), c.result);
      if (c.result == S_OK) {
        EXPECT_EQ(std::string(buffer.data()), fits);
      }
    }
  }
}

}  // namespace
}  // namespace kelvaron::fakes
