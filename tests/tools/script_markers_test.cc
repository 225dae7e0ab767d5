#include "tools/script_markers.h"

#include <gtest/gtest.h>

#include "platform/ansi_text.h"
#include "platform/constants.h"

namespace kelvaron::tools {
namespace {

class ScriptMarkers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(table_.Insert(u"Module", u"/opt/kelvaron/Kelvaron.so"), platform::S_OK);
    // Two bytes in the ANSI code page: one character where it is UTF-8.
    const bool utf8 = platform::GetACP() == platform::CP_UTF8;
    ASSERT_EQ(table_.Insert(u"E", utf8 ? u"\u00e9" : u"ab"), platform::S_OK);
  }
  registration::ReplacementTable table_;
};

TEST_F(ScriptMarkers, NamesEachMarkerWithoutATextOnceCaseAside) {
  const struct {
    const char* script;
    std::vector<std::string> missing;
  } cases[] = {
      {"HKCR { x = s '%MODULE%' }", {}},
      {"%Who% %%Where%% %where% %WHO% %Module%", {"Who", "where"}},
      {"100%% sure", {}},
      // The walk ends at a marker that nothing closes.
      {"%A% %B", {"A"}},
  };
  for (const auto& c : cases) EXPECT_EQ(MissingMarkers(c.script, table_), c.missing) << c.script;
}

TEST_F(ScriptMarkers, TellsTheLineAndColumnAsWrittenOfAPlaceInTheReplacedText) {
  // Replaced: "a\n%/opt/kelvaron/Kelvaron.so\xC3\xA9 x" (one "%" for "%%";
  // "ab" for the last marker where the code page is not UTF-8).
  const std::string script = "a\n%%%Module%%E% x";
  const struct {
    std::size_t offset;
    std::size_t line, column;
  } cases[] = {
      {0, 1, 1},   {1, 1, 2},    // the line end
      {2, 2, 1},                 // "%%"
      {3, 2, 3},   {20, 2, 3},   // in the module's path: its marker
      {28, 2, 11}, {29, 2, 11},  // in the two bytes of %E%
      {31, 2, 15}, {32, 2, 16},  // "x", and the end of the text
  };
  for (const auto& c : cases) {
    ScriptPlace place;
    ASSERT_TRUE(PlaceInScript(script, table_, c.offset, place)) << c.offset;
    EXPECT_EQ(place.line, c.line) << c.offset;
    EXPECT_EQ(place.column, c.column) << c.offset;
  }
  ScriptPlace place;
  EXPECT_FALSE(PlaceInScript(script, table_, 33, place));
  EXPECT_FALSE(PlaceInScript("%Nobody% x", table_, 0, place));
}

}  // namespace
}  // namespace kelvaron::tools
