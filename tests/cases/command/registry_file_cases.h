// .reg files through a registry, as one set of cases for the system's
// registry on Windows and our store on Linux: an export imported again
// gives the same export, and a file that is not of the format changes
// nothing. The Backend is that of registry_behaviour_cases.h.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/registry_services.h"
#include "tests/cases/registry_behaviour_cases.h"
#include "tools/reg_files/reg_file_format.h"
#include "tools/reg_files/reg_file_parser.h"
#include "tools/registry/registry_export.h"
#include "tools/registry/registry_import.h"

namespace kelvaron::fakes {

// Runs .reg text through import and export against whichever registry the Backend supplies. An
// import makes the scratch key, Export() turns its tree back into text, and comparing two exports
// compares the state of the tree before and after a step. The round trip also reads single values
// through the registry's own calls, so that import and export cannot agree on a shared mistake.
// The scratch path is chosen once per fixture object, and both tests leave the key there for
// TearDown to delete.
template <typename Backend>
class RegistryFiles : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_EQ(tools::DeleteRegistryTree(registry_, HKEY_CURRENT_USER, path_), ERROR_SUCCESS);
  }

  // The export of the scratch key's tree; "" when it fails.
  std::string Export() {
    std::string text, error;
    tools::ExportNotes notes;
    const LONG result =
        tools::ExportRegistry(registry_, "HKEY_CURRENT_USER\\" + path_, text, notes, error);
    EXPECT_EQ(result, ERROR_SUCCESS) << error;
    // The three notes are joined so that one comparison demands that all of them are empty, and a
    // failure prints whatever was noted. A key or value left out of the export thus fails the test
    // even when the export itself returned ERROR_SUCCESS.
    EXPECT_EQ(notes.denied + notes.unwritable + notes.notPortable, "");
    return result == ERROR_SUCCESS ? text : "";
  }

  // The import of text as the command makes it, read as it is applied.
  LONG Import(const std::string& text, tools::ImportReport& report) {
    tools::TextSource source(text);
    // The result goes back unjudged, because the malformed files are expected to fail here and
    // their test reads the report. The overload without a report is for text that must be
    // accepted.
    return tools::ImportRegFile(registry_, source, tools::kDefaultRegeditCodePage, report);
  }
  LONG Import(const std::string& text) {
    tools::ImportReport report;
    const LONG result = Import(text, report);
    EXPECT_EQ(result, ERROR_SUCCESS) << report.error;
    return result;
  }

  // The order of these members matters: registry_ is bound by a call on backend_, and section_ is
  // built from path_. section_ has no closing bracket, so that a test can add "]" for the key
  // itself or "\\B]" for one below it, and section_.substr(1) after "[-" gives a removal.
  Backend backend_;
  RegistryServices& registry_ = backend_.Registry();
  const std::string path_ = "Software\\KelvaronTest-" + UniqueScratchName();
  const std::string section_ = "[HKEY_CURRENT_USER\\" + path_;
};

TYPED_TEST_SUITE_P(RegistryFiles);

TYPED_TEST_P(RegistryFiles, GivesTheSameExportAfterAnExportIsImported) {
  const std::string& s = this->section_;
  // The sections are applied in order, so later ones act on what earlier ones made: Gone is
  // created and then removed, and B is opened twice, losing x and gaining z. The hex(2) and hex(7)
  // data is UTF-16, two bytes a unit: the 14 bytes of Exp are 7 units, "%PATH%" and its NUL.
  const std::string file =
      std::string(tools::kRegFileHeader) + "\r\n\r\n" + s +
      "]\r\n"
      "@=\"default \\\"quoted\\\" C:\\\\path\"\r\n"
      "\"Count\"=dword:0000002a\r\n"
      "\"Blob\"=hex:00,01,02,ff\r\n"
      "\"Empty\"=\"\"\r\n"
      "\"Exp\"=hex(2):25,00,50,00,41,00,54,00,48,00,25,00,00,00\r\n"
      "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
      "\"Big\"=hex(b):01,02,03,04,05,06,07,08\r\n"
      "\"None\"=hex(0):\r\n"
      "\"Short\"=hex(4):01,02\r\n"
      "\"Bare\"=hex(1):61,00,62,00\r\n"
      "\"Long\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,\\\r\n"
      "  11,12,13,14,15,16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,\\\r\n"
      "  27,28,29,2a\r\n"
      "\r\n" +
      s + "\\B]\r\n\"x\"=\"y\"\r\n\r\n" + s + "\\a\\Deep]\r\n\r\n" + s +
      "\\Gone]\r\n\"v\"=\"1\"\r\n\r\n" + "[-" + s.substr(1) + "\\Gone]\r\n" + s +
      "\\B]\r\n\"x\"=-\r\n\"z\"=\"after\"\r\n";
  ASSERT_EQ(this->Import(file), ERROR_SUCCESS);

  // What the file asked for is there, as the registry's own calls read it.
  struct Expected {
    const char* name;
    DWORD type;
    std::string bytes;
  };
  // Text is read back in the ANSI form, so the 10 bytes of Multi in the file become 5 here.
  // Lengths are given where a NUL belongs to the data, since a plain literal would end at the
  // first one. "count" finds "Count" because names match without case, and Short stays a REG_DWORD
  // of 2 bytes.
  const Expected values[] = {
      {"", REG_SZ, std::string("default \"quoted\" C:\\path", 25)},
      {"count", REG_DWORD, std::string("\x2a\0\0\0", 4)},
      {"Blob", REG_BINARY, std::string("\x00\x01\x02\xff", 4)},
      {"Empty", REG_SZ, std::string(1, '\0')},
      {"Exp", REG_EXPAND_SZ, std::string("%PATH%", 7)},
      {"Multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5)},
      {"Big", REG_QWORD, "\x01\x02\x03\x04\x05\x06\x07\x08"},
      {"None", REG_NONE, ""},
      {"Short", REG_DWORD, "\x01\x02"},
  };
  RegistryServices& registry = this->registry_;
  ScopedKey key(registry);
  ASSERT_EQ(
      registry.RegOpenKeyExA(HKEY_CURRENT_USER, this->path_.c_str(), 0, KEY_READ, key.Receive()),
      ERROR_SUCCESS);
  for (const Expected& v : values) {
    SCOPED_TRACE(v.name);
    char buffer[64];
    DWORD size = sizeof buffer;
    DWORD type = 0;
    ASSERT_EQ(registry.RegQueryValueExA(key.Get(), v.name, nullptr, &type,
                                        reinterpret_cast<BYTE*>(buffer), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, v.type);
    EXPECT_EQ(std::string(buffer, size), v.bytes);
  }
  ScopedKey gone(registry);
  EXPECT_EQ(registry.RegOpenKeyExA(key.Get(), "Gone", 0, KEY_READ, gone.Receive()),
            ERROR_FILE_NOT_FOUND);

  const std::string first = this->Export();
  ASSERT_NE(first, "");
  // rfind with position 0 can match only at the start, so this asks that the export begins with
  // the header and the scratch key's own section, its default value first. The export ends lines
  // with \n alone, where the file that was imported had \r\n.
  EXPECT_EQ(first.rfind(std::string(tools::kRegFileHeader) + "\n\n" + s + "]\n@=", 0), 0u) << first;
  // z directly after the heading of B shows that x was removed and not just written over.
  EXPECT_NE(first.find(s + "\\B]\n\"z\"=\"after\"\n\n"), std::string::npos) << first;
  EXPECT_NE(first.find("\"Count\"=dword:0000002a\n"), std::string::npos) << first;
  EXPECT_NE(first.find(s + "\\a\\Deep]\n\n"), std::string::npos) << first;

  // The tree is deleted so that the second import starts from nothing. Without this, a value that
  // the export had lost would still be there from the first import, and the two exports would
  // agree.
  ASSERT_EQ(tools::DeleteRegistryTree(registry, HKEY_CURRENT_USER, this->path_), ERROR_SUCCESS);
  ASSERT_EQ(this->Import(first), ERROR_SUCCESS);
  EXPECT_EQ(this->Export(), first);
}

TYPED_TEST_P(RegistryFiles, ChangesNothingForAFileNotOfTheFormat) {
  const std::string& s = this->section_;
  const std::string header = std::string(tools::kRegFileHeader) + "\n\n";
  ASSERT_EQ(this->Import(header + s + "]\n\"kept\"=\"yes\"\n"), ERROR_SUCCESS);
  const std::string before = this->Export();
  // Each file begins well, with changes that would be made, and goes wrong.
  const std::string good = s + "]\n\"kept\"=\"changed\"\n\"new\"=dword:1\n" + s + "\\New]\n";
  struct Case {
    const char* what;
    std::string text;
    const char* line;  // the line that the error names
  };
  const Case cases[] = {
      {"no header", good, "line 1:"},
      {"another header", "Windows Registry Editor Version 6.00\n" + good, "line 1:"},
      {"section not closed", header + good + s + "\\Broken\n", "line 7:"},
      {"unknown root", header + good + "[HKEY_NOWHERE\\x]\n", "line 7:"},
      {"value before any section", header + "\"a\"=\"b\"\n" + good, "line 3:"},
      {"quote not closed", header + good + "\"a=\"b\n", "line 7:"},
      {"bad dword", header + good + "\"a\"=dword:12345678x\n", "line 7:"},
      {"long dword", header + good + "\"a\"=dword:123456789\n", "line 7:"},
      {"bad hex byte", header + good + "\"a\"=hex:01,2,03\n", "line 7:"},
      {"odd UTF-16 text", header + good + "\"a\"=hex(2):41,00,42\n", "line 7:"},
      {"unknown data", header + good + "\"a\"=word:1\n", "line 7:"},
      {"junk after text", header + good + "\"a\"=\"b\" c\n", "line 7:"},
      {"continued past the end", header + good + "\"a\"=hex:01,\\\n", "line 8:"},
      {"continued past the last line", header + good + "\"a\"=hex:01,\\", "line 7:"},
      {"unknown escape", header + good + "\"a\"=\"\\n\"\n", "line 7:"},
      {"value in a removal", header + good + "[-" + s.substr(1) + "\\New]\n\"a\"=\"b\"\n",
       "line 8:"},
      {"root removed", header + good + "[-HKEY_CURRENT_USER]\n", "line 7:"},
      {"leading backslash", header + good + "[HKEY_CURRENT_USER\\\\x]\n", "line 7:"},
      {"name too long", header + good + s + "\\" + std::string(256, 'n') + "]\n", "line 7:"},
      // The paths of the registry's calls pass over empty names: these
      // would remove the scratch key's tree, or make keys elsewhere.
      {"empty last name in a removal", header + good + "[-" + s.substr(1) + "\\\\]\n", "line 7:"},
      {"backslash at the end of a removal", header + good + "[-" + s.substr(1) + "\\]\n",
       "line 7:"},
      {"empty name inside", header + good + s + "\\\\New]\n", "line 7:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<tools::RegKeyChange> changes;
    std::string error;
    // Parsed whole, the file must yield no changes at all, although the four good lines before the
    // mistake were readable.
    EXPECT_FALSE(tools::ParseRegFile(c.text, changes, error));
    EXPECT_EQ(error.rfind(c.line, 0), 0u) << error;
    EXPECT_TRUE(changes.empty());
    // Read as it is applied, the file's good beginning is not kept.
    tools::ImportReport report;
    EXPECT_NE(this->Import(c.text, report), ERROR_SUCCESS);
    EXPECT_EQ(report.read, tools::RegFileRead::kNotOfTheFormat);
    EXPECT_EQ(report.error.rfind(c.line, 0), 0u) << report.error;
    // The import applies changes while it reads, so the good lines may have reached the registry
    // before the bad one is met. The report must say that they were undone, and the export
    // compared next proves it.
    EXPECT_TRUE(report.undone);
    EXPECT_EQ(this->Export(), before);
  }
}

// GoogleTest needs each TYPED_TEST_P of the suite named here before a test program can instantiate
// it with its Backend, and aborts when the list and the tests differ.
REGISTER_TYPED_TEST_SUITE_P(RegistryFiles, GivesTheSameExportAfterAnExportIsImported,
                            ChangesNothingForAFileNotOfTheFormat);

}  // namespace kelvaron::fakes
