// The ANSI text services of Windows, through our declarations.
#include "platform/ansi_text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace kelvaron::platform {
namespace {

// Measures, converts and checks the NUL. With length -1 the count includes the NUL, so "abc" needs
// 4 and the result is cut to needed - 1. Failures come back as marker texts that no sample
// contains.
std::u16string ToWide(UINT codePage, const std::string& text) {
  int const needed = MultiByteToWideChar(codePage, 0, text.c_str(), -1, nullptr, 0);
  if (needed <= 0) return u"<failed>";
  std::vector<OLECHAR> wide(needed, u'#');
  if (MultiByteToWideChar(codePage, 0, text.c_str(), -1, wide.data(), needed) != needed) {
    return u"<failed>";
  }
  if (wide.back() != u'\0') return u"<no NUL>";
  return std::u16string(wide.data(), needed - 1);
}

// The same steps in the other direction; needed counts bytes here.
std::string ToAnsi(UINT codePage, const std::u16string& text) {
  int const needed =
      WideCharToMultiByte(codePage, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return "<failed>";
  std::vector<char> ansi(needed, '#');
  if (WideCharToMultiByte(codePage, 0, text.c_str(), -1, ansi.data(), needed, nullptr, nullptr) !=
      needed) {
    return "<failed>";
  }
  if (ansi.back() != '\0') return "<no NUL>";
  return std::string(ansi.data(), needed - 1);
}

// One text in both forms; each must convert into the other without loss.
struct Conversion {
  UINT codePage;
  std::string ansi;
  std::u16string wide;
};

TEST(AnsiText, ConvertsBothWaysAndBack) {
  const Conversion cases[] = {
      {CP_ACP, "notepad.exe", u"notepad.exe"},
      {CP_ACP, "", u""},
      // The compiler writes narrow literals in UTF-8.
      {CP_UTF8, "Gr\u00FC\u00DFe \u4E2D.exe", u"Gr\u00FC\u00DFe \u4E2D.exe"},
      {CP_UTF8, "\xF0\x9F\x98\x80", u"\U0001F600"},
  };
  for (const Conversion& c : cases) {
    EXPECT_EQ(ToWide(c.codePage, c.ansi), c.wide) << c.ansi;
    EXPECT_EQ(ToAnsi(c.codePage, c.wide), c.ansi) << c.ansi;
    // Lengths count units, not characters: U+1F600 has two wide units and, below, four bytes.
    EXPECT_EQ(lstrlenW(c.wide.c_str()), static_cast<int>(c.wide.size()));
    EXPECT_EQ(lstrlenA(c.ansi.c_str()), static_cast<int>(c.ansi.size()));
  }
}

TEST(AnsiText, ConvertsAGivenLengthWithoutANulAndFailsWhenOutOfRoom) {
  OLECHAR wide[8] = {u'#', u'#', u'#', u'#', u'#', u'#', u'#', u'#'};
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcdef", 3, wide, 8), 3);
  // Takes one unit more than was written: the filler in fourth place shows that no NUL is added
  // when a length is given.
  EXPECT_EQ(std::u16string(wide, 4), u"abc#");
  // Six letters and the NUL need seven units, and there is room for three.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcdef", -1, wide, 3), 0);
  // Read right after the failing call, before another system call can replace the error.
  EXPECT_EQ(::GetLastError(), static_cast<::DWORD>(ERROR_INSUFFICIENT_BUFFER));

  char ansi[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"xyz!", 2, ansi, 4, nullptr, nullptr), 2);
  EXPECT_EQ(std::string(ansi, 3), "xy#");
  // Four characters and the NUL need five bytes, one more than ansi has.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"xyz!", -1, ansi, 4, nullptr, nullptr), 0);
}

TEST(AnsiText, WalksSingleByteTextAndStaysAtItsEnd) {
  const char text[] = "ab";
  EXPECT_EQ(CharNextA(text), text + 1);
  EXPECT_EQ(CharNextA(text + 1), text + 2);
  // At the NUL the pointer no longer moves, so a loop must test for the end itself and not wait
  // for a null pointer.
  EXPECT_EQ(CharNextA(text + 2), text + 2);
  EXPECT_FALSE(IsDBCSLeadByte('a'));
  EXPECT_FALSE(IsDBCSLeadByte('\0'));
}

// The expected signs for one pair under both comparisons.
struct Comparison {
  const char* first;
  const char* second;
  int caseless;  // sign of lstrcmpiA
  int withCase;  // sign of lstrcmpA
};

// Reduces a result to -1, 0 or 1, because only the sign of a comparison is promised, not its size:
// 5 gives 1 - 0 = 1.
int Sign(int value) { return (value > 0) - (value < 0); }

// Both compare by the system's word sort, not by byte values: a small letter
// comes before its capital, and both before the next letter.
TEST(AnsiText, ComparesWithAndWithoutCase) {
  // "a" against "B" tells the word sort from a byte comparison: as bytes 0x61 is above 0x42, yet
  // "a" must come first. A text that is the beginning of another sorts before it.
  const Comparison cases[] = {
      {"NOTEPAD.EXE", "notepad.exe", 0, 1},
      {"a", "B", -1, -1},
      {"notepad.exe", "notepad.exe", 0, 0},
      {"a", "b", -1, -1},
      {"B", "a", 1, 1},
      {"note", "notepad.exe", -1, -1},
      {"", "", 0, 0},
  };
  for (const Comparison& c : cases) {
    EXPECT_EQ(Sign(lstrcmpiA(c.first, c.second)), c.caseless) << c.first << " / " << c.second;
    EXPECT_EQ(Sign(lstrcmpA(c.first, c.second)), c.withCase) << c.first << " / " << c.second;
  }
}

// The room includes the NUL: 12 holds all eleven letters, 5 holds four of them, and 1 holds just
// the NUL.
TEST(AnsiText, CopiesAtMostOneLessThanTheRoomAndAlwaysANul) {
  struct Copy {
    int room;
    const char* expected;
  };
  for (const Copy& c : {Copy{12, "notepad.exe"}, Copy{5, "note"}, Copy{1, ""}}) {
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    // The return value is the destination itself.
    EXPECT_EQ(lstrcpynA(buffer, "notepad.exe", c.room), buffer);
    EXPECT_STREQ(buffer, c.expected);
    // The byte just past the room must keep its filler; the largest index, 12, is still inside the
    // 16 bytes.
    EXPECT_EQ(buffer[c.room], '#') << c.room;
  }
}

}  // namespace
}  // namespace kelvaron::platform
