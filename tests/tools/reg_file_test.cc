// The .reg format on its own: how each value is written, what the reader
// takes, and an export carried into a fresh store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/posix/registry/sqlite_registry_services.h"
#include "platform/scoped_key.h"
#include "tests/support_posix/scratch_folder.h"
#include "tools/reg_files/reg_file_format.h"
#include "tools/reg_files/reg_file_parser.h"
#include "tools/registry/registry_export.h"
#include "tools/registry/registry_import.h"

namespace kelvaron::tools {
namespace {

using namespace platform;

// A REG_SZ comes out quoted here when its bytes end in a NUL and hold no line break or inner NUL.
// The two bytes "ab" have no terminator, so they must become hex(1):61,00,62,00; in quotes they
// would read back with a NUL that was not stored. A REG_DWORD of three bytes falls back to hex(4)
// in the same way.
TEST(RegFileFormat, WritesEachTypeAsTheFormatHasIt) {
  struct Case {
    const char* name;
    DWORD type;
    // Bytes as stored, with the length spelled out wherever a NUL belongs to them:
    // std::string("text", 5) keeps the terminator that the constructor without a length would
    // drop. Text is UTF-8 here, so the two bytes of é turn into the one UTF-16 unit e9,00 in a hex
    // form.
    std::string data;
    std::string line;
  };
  // Sixty bytes fill three lines: 22 after the 11 characters of "long"=hex:, 25 after a two-space
  // indent, and the last 13. With the closing backslash the first two lines are 78 characters
  // long, and one more byte would make them 81.
  const std::string sixty(60, '\x11');
  const Case cases[] = {
      {"", REG_SZ, std::string("text", 5), "@=\"text\""},
      {"a\"b\\c", REG_SZ, std::string("x\"y\\z", 6), "\"a\\\"b\\\\c\"=\"x\\\"y\\\\z\""},
      {"empty", REG_SZ, std::string(1, '\0'), "\"empty\"=\"\""},
      {"bare", REG_SZ, "ab", "\"bare\"=hex(1):61,00,62,00"},
      {"two lines", REG_SZ, std::string("a\nb", 4), "\"two lines\"=hex(1):61,00,0a,00,62,00,00,00"},
      {"inner nul", REG_SZ, std::string("a\0b", 4), "\"inner nul\"=hex(1):61,00,00,00,62,00,00,00"},
      {"grüße", REG_SZ, std::string("größe", 8), "\"grüße\"=\"größe\""},
      {"n", REG_DWORD, std::string("\x2a\x00\x00\x80", 4), "\"n\"=dword:8000002a"},
      {"n", REG_DWORD, "\x01\x02\x03", "\"n\"=hex(4):01,02,03"},
      {"q", REG_QWORD, "\x01\x02\x03\x04\x05\x06\x07\x08", "\"q\"=hex(b):01,02,03,04,05,06,07,08"},
      {"e", REG_EXPAND_SZ, std::string("%A%", 4), "\"e\"=hex(2):25,00,41,00,25,00,00,00"},
      {"m", REG_MULTI_SZ, std::string("é\0\0", 4), "\"m\"=hex(7):e9,00,00,00,00,00"},
      {"b", REG_BINARY, "", "\"b\"=hex:"},
      {"none", REG_NONE, std::string(1, '\0'), "\"none\"=hex(0):00"},
      {"own", 0x12345, "\xab", "\"own\"=hex(12345):ab"},
      {"long", REG_BINARY, sixty,
       "\"long\"=hex:11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,\\\n"
       "  11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,\\\n"
       "  11,11,11,11,11,11,11,11,11,11,11,11,11"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatRegValue(c.name, c.type, c.data), c.line) << c.name;
  }
  // Measures the wrapped value line by line, the backslash counted and the line break not. The
  // last line has no break after it, which is what ends the loop.
  for (std::size_t start = 0;;) {
    const std::string wrapped = FormatRegValue("long", REG_BINARY, sixty);
    const std::size_t end = wrapped.find('\n', start);
    EXPECT_LE((end == std::string::npos ? wrapped.size() : end) - start, 80u);
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

TEST(RegFileParser, ReadsWhatRegeditAndPeopleWrite) {
  // Latin-1 text as UTF-16LE.
  auto widened = [](std::string_view latin1) {
    std::string wide;
    // Braces make a string of two characters, c and a zero byte; parentheses would take c as a
    // repeat count. The zero high byte is right for Latin-1, so \xE9 becomes E9 00, which the
    // reader must give back as the UTF-8 bytes C3 A9.
    for (char c : latin1) wide += std::string{c, '\0'};
    return wide;
  };
  const std::string utf16Text =
      widened("Windows Registry Editor Version 5.00\r\n[HKLM\\x]\r\n@=\"\xE9\"\r\n");
  struct Case {
    const char* what;
    std::string text;
    HKEY root;
    std::string path;
    std::string name;
    DWORD type;
    std::string data;
  };
  // Quoted text gains a terminator on reading, so @="" gives one NUL byte, and dword:ff is filled
  // up to the four bytes ff 00 00 00. Under REGEDIT4 the bytes 25,41,25,00 are one character each.
  const Case cases[] = {
      {"CR LF, comments and short root names",
       "Windows Registry Editor Version 5.00\r\n\r\n; note\r\n[HKCU\\Software\\A]\r\n"
       "  \"v\" = dword:ff  \r\n",
       HKEY_CURRENT_USER, "Software\\A", "v", REG_DWORD, std::string("\xff\0\0\0", 4)},
      {"a UTF-8 mark",
       "\xEF\xBB\xBFWindows Registry Editor Version 5.00\n[hkey_users\\x]\n@=\"\"\n", HKEY_USERS,
       "x", "", REG_SZ, std::string(1, '\0')},
      {"UTF-16 as regedit writes it", "\xFF\xFE" + utf16Text, HKEY_LOCAL_MACHINE, "x", "", REG_SZ,
       std::string("\xC3\xA9\0", 3)},
      {"the old format, whose hex(2) text is ANSI",
       "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\.kv]\n\"e\"=hex(2):25,41,25,00\n", HKEY_CLASSES_ROOT, ".kv",
       "e", REG_EXPAND_SZ, std::string("%A%", 4)},
      {"hex over lines",
       "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_CONFIG\\c]\n\"b\"=hex:01, 02,\\\n"
       "    03\n",
       HKEY_CURRENT_CONFIG, "c", "b", REG_BINARY, "\x01\x02\x03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<RegKeyChange> changes;
    std::string error;
    ASSERT_TRUE(ParseRegFile(c.text, changes, error)) << error;
    // Checked fatally, as the lines below index the first change and its first value.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].root, c.root);
    EXPECT_EQ(changes[0].path, c.path);
    ASSERT_EQ(changes[0].values.size(), 1u);
    EXPECT_EQ(changes[0].values[0].name, c.name);
    EXPECT_EQ(changes[0].values[0].type, c.type);
    EXPECT_EQ(changes[0].values[0].data, c.data);
  }
}

// Everything of one store, exported, imported into a fresh store and
// exported again, gives the same text.
TEST(RegFileRoundTrip, CarriesAWholeStoreIntoAFreshOne) {
  // Declared before both stores and so destroyed after them, since their database files lie in it.
  testing_support::ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  posix::registry::SqliteRegistryServices first(folder.File("first.db"));
  // Covers five roots, a key without values, names beyond ASCII and a string stored without its
  // terminator, each of which could get lost on the way through the store.
  const std::string file =
      "Windows Registry Editor Version 5.00\n\n"
      "[HKEY_CLASSES_ROOT\\Kelvaron.Programs\\CLSID]\n@=\"{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}"
      "\"\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelvaron\\Programs]\n\"SilentModePassPhrase\"=\"\"\n"
      "[HKEY_CURRENT_USER\\Software\\Ünïcödé\\Кириллица]\n\"Ключ\"=\"значение\"\n"
      "\"raw\"=hex(1):61,00\n\"n\"=dword:00000001\n"
      "[HKEY_USERS\\.DEFAULT]\n[HKEY_CURRENT_CONFIG\\System]\n\"q\"=hex(b):ff,ff,ff,ff,ff,ff,ff,"
      "ff\n";
  std::vector<RegKeyChange> changes;
  std::string error;
  ASSERT_TRUE(ParseRegFile(file, changes, error)) << error;
  ASSERT_EQ(ApplyRegChanges(first, changes, error), ERROR_SUCCESS) << error;
  std::string exported;
  ExportNotes notes;
  ASSERT_EQ(ExportRegistry(first, "", exported, notes, error), ERROR_SUCCESS) << error;
  // The file gives the values as Ключ, raw, n, and the export as n, raw, Ключ, so the expected
  // text follows the export's own order.
  EXPECT_NE(exported.find("[HKEY_CURRENT_USER\\Software\\Ünïcödé\\Кириллица]\n"
                          "\"n\"=dword:00000001\n\"raw\"=hex(1):61,00\n\"Ключ\"=\"значение\"\n\n"),
            std::string::npos)
      << exported;

  posix::registry::SqliteRegistryServices fresh(folder.File("fresh.db"));
  ASSERT_TRUE(ParseRegFile(exported, changes, error)) << error;
  ASSERT_EQ(ApplyRegChanges(fresh, changes, error), ERROR_SUCCESS) << error;
  std::string again;
  ASSERT_EQ(ExportRegistry(fresh, "", again, notes, error), ERROR_SUCCESS) << error;
  // Comparing two exports leaves the order and spelling of the input file out of it; what counts
  // is that the second store holds the same content.
  EXPECT_EQ(again, exported);
  // Import and export must have closed the keys they opened, in both stores.
  EXPECT_EQ(first.OpenKeyCount(), 0u);
  EXPECT_EQ(fresh.OpenKeyCount(), 0u);
}

}  // namespace
}  // namespace kelvaron::tools
