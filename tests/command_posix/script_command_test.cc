// kelvaron script register and unregister as people run them: each run a
// process of its own on one store, the result by name and number, and the
// exit status that tells S_OK, E_FAIL and every other result apart.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/constants.h"
#include "platform/posix/registry/sqlite_registry_services.h"
#include "tests/support_posix/command_run.h"
#include "tests/support_posix/scratch_folder.h"

namespace {

using Outcome = kelvaron::test_support::CommandOutcome;

class ScriptCommand : public ::testing::Test {
 protected:
  Outcome Run(const std::string& arguments, bool both = true) {
    return kelvaron::test_support::RunCommand("KELVARON_REGISTRY='" + store_ +
                                              "' " KELVARON_TOOL_PATH " " + arguments +
                                              (both ? " 2>&1" : ""));
  }

  std::string Write(const std::string& name, const std::string& text) {
    return folder_.Write(name, text);
  }

  // The text of HKCU\Software\Demo, "" when it is missing.
  std::string Export() { return Run("registry export 'HKCU\\Software\\Demo'", false).output; }

  kelvaron::testing_support::ScratchFolder folder_;
  std::string store_ = folder_.File("registry.db");
};

TEST_F(ScriptCommand, RegistersWithReplacementsAndUnregistersAgain) {
  const std::string script =
      Write("demo.rgs", "HKCU { NoRemove Software { Demo = s '%Path%' { val N = d 16 } } }");
  const Outcome registered =
      Run("script register '" + script + "' --set 'PATH=C:\\Program Files' --set path=second");
  EXPECT_EQ(registered.status, 0) << registered.output;
  EXPECT_NE(registered.output.find("S_OK (0x00000000)"), std::string::npos) << registered.output;
  EXPECT_EQ(Export(),
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CURRENT_USER\\Software\\Demo]\n"
            "@=\"C:\\\\Program Files\"\n\"N\"=dword:00000010\n\n");
  const Outcome unregistered = Run("script unregister '" + script + "' --set Path=x");
  EXPECT_EQ(unregistered.status, 0) << unregistered.output;
  EXPECT_EQ(Export(), "");
}

TEST_F(ScriptCommand, ExitsWithOneForEFailAndTwoForAnyOtherFailure) {
  const struct {
    const char* script;
    int status;
    const char* result;
  } cases[] = {
      {"HKCU { Software { Demo = b ABC } }", 1, "E_FAIL (0x80004005)"},
      {"HKCU { Software { Demo\\Sub } }", 2, "DISP_E_EXCEPTION (0x80020009)"},
      {"HKCU { Software { Demo = s '%Missing%' } }", 2, "marker %Missing% has no text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const Outcome outcome = Run("script register '" + Write("bad.rgs", c.script) + "'");
    EXPECT_EQ(outcome.status, c.status) << outcome.output;
    EXPECT_NE(outcome.output.find(c.result), std::string::npos) << outcome.output;
    EXPECT_EQ(Export(), "");
  }
}

TEST_F(ScriptCommand, SaysWhereAScriptIsWrongAndWhatWasExpected) {
  const struct {
    const char* script;
    const char* told;
  } cases[] = {
      {"HKCU\n{\n  Software\n  {\n    Demo { val X s 1 }\n  }\n}\n",
       "line 5, column 18: expected '=' after the value's name"},
      // A missing "}" and a line that the language has no comments for are
      // told apart.
      {"HKCU\n{\n  Software\n  {\n    Demo\n  }\n", "line 7, column 1: expected more text"},
      {"; a note\nHKCU { Software { Demo } }", "line 1, column 1: expected a root key"},
      // Columns as written, whatever the replacement's length.
      {"HKCU { %LONG% { Demo { val 'X = s 1 } } }",
       "line 1, column 28: expected an apostrophe to close"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const Outcome outcome = Run("script register '" + Write("bad.rgs", c.script) +
                                "' --set LONG=Software --set UNUSED=x");
    EXPECT_EQ(outcome.status, 2) << outcome.output;
    EXPECT_NE(outcome.output.find("DISP_E_EXCEPTION (0x80020009): " + std::string(c.told)),
              std::string::npos)
        << outcome.output;
    EXPECT_EQ(Export(), "");
  }
}

TEST_F(ScriptCommand, NamesTheMarkersThatAnUnregistrationNeeds) {
  const std::string script = Write(
      "own.rgs", "HKCU { NoRemove Software { Demo { %Who% = s '%Where%' val X = s '%who%' } } }");
  ASSERT_EQ(Run("script register '" + script + "' --set Who=me --set Where=here").status, 0);
  const std::string registered = Export();
  const Outcome refused = Run("script unregister '" + script + "'");
  EXPECT_EQ(refused.status, 2) << refused.output;
  EXPECT_NE(refused.output.find("the script's markers %Who%, %Where% have no text: give each with "
                                "--set NAME=TEXT (the texts that its registration was given); "
                                "nothing was changed"),
            std::string::npos)
      << refused.output;
  EXPECT_EQ(Export(), registered);
  const Outcome half = Run("script unregister '" + script + "' --set WHO=me");
  EXPECT_NE(half.output.find("the script's marker %Where% has no text"), std::string::npos)
      << half.output;
  EXPECT_EQ(Run("script unregister '" + script + "' --set WHO=me --set where=here").status, 0);
  EXPECT_EQ(Export(), "");
}

TEST_F(ScriptCommand, WarnsOfANumberItCannotReadAndWritesTheRest) {
  const std::string script =
      Write("flags.rgs", "HKCU { Software { Demo { val Flags = d 0x10 val N = d 16 } } }");
  const Outcome registered = Run("script register '" + script + "'");
  EXPECT_EQ(registered.status, 0) << registered.output;
  EXPECT_NE(registered.output.find("kelvaron: warning: value 'Flags' not written: '0x10' is "
                                   "refused: DISP_E_TYPEMISMATCH (0x80020005)"),
            std::string::npos)
      << registered.output;
  EXPECT_EQ(Export(),
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CURRENT_USER\\Software\\Demo]\n\"N\"=dword:00000010\n\n");
}

// Text that is not UTF-8 would be written as U+FFFD: the run is refused
// before it begins, and the argument shown with its bytes escaped.
TEST_F(ScriptCommand, RefusesReplacementsThatAreNotText) {
  const std::string script =
      Write("set.rgs", "HKCU { NoRemove Software { Demo { val X = s '%X%' } } }");
  const struct {
    const char* setting;  // a word of the shell (sh, whose printf writes bytes)
    const char* shown;
  } cases[] = {
      {"\"X=$(printf '\\377\\376')\"", "--set X=\\xff\\xfe is not valid text in UTF-8"},
      {"\"X=$(printf 'caf\\351')\"", "--set X=caf\\xe9 is not valid text in UTF-8"},
      {"\"$(printf '\\300\\257')X=text\"", "--set \\xc0\\xafX=text is not valid text in UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    const Outcome refused = Run("script register '" + script + "' --set " + c.setting);
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_NE(refused.output.find(c.shown), std::string::npos) << refused.output;
    EXPECT_EQ(Export(), "");
  }
}

// What a script holds reaches the terminal escaped, as the list shows names:
// an escape sequence or a line break in a refused text or a value's name
// cannot drive the terminal or forge a line of the warning.
TEST_F(ScriptCommand, WarnsWithTheScriptsTextEscaped) {
  const std::string script = Write(
      "flags.rgs",
      "HKCU { Software { Demo { val '\x1b[2Jname' = d '\x1b]0;title\a\x1b[2J' val N = d 16 } } }");
  const Outcome registered = Run("script register '" + script + "'");
  EXPECT_EQ(registered.status, 0) << registered.output;
  EXPECT_NE(registered.output.find("value '\\e[2Jname' not written: "
                                   "'\\e]0;title\\x07\\e[2J' is refused"),
            std::string::npos)
      << registered.output;
  EXPECT_EQ(registered.output.find('\x1b'), std::string::npos) << registered.output;
}

// A run is one change of the store: while another writer holds the store
// past the wait, it is refused with nothing made, as an import is, instead
// of going on call by call.
TEST_F(ScriptCommand, RefusesARunWhileAnotherWriterHoldsTheStore) {
  const std::string script =
      Write("demo.rgs", "HKCU { NoRemove Software { Demo { val A = s 'a' val B = s 'b' } } }");
  ASSERT_EQ(Export(), "");
  kelvaron::platform::posix::registry::SqliteRegistryServices holder(store_);
  kelvaron::platform::LONG error = 0;
  ASSERT_TRUE(holder.BeginWholeBatch(error)) << error;
  const Outcome refused = Run("script register '" + script + "'");
  holder.CancelBatch();
  EXPECT_EQ(refused.status, 2) << refused.output;
  EXPECT_NE(refused.output.find("cannot take the run as one change: ERROR_BUSY (170); nothing "
                                "was changed"),
            std::string::npos)
      << refused.output;
  EXPECT_EQ(Export(), "");
}

TEST_F(ScriptCommand, RefusesWhatItCannotRun) {
  EXPECT_EQ(Run("script register").status, 64);
  EXPECT_EQ(Run("script install x.rgs").status, 64);
  EXPECT_EQ(Run("script register x.rgs --set NoEquals").status, 64);
  EXPECT_EQ(Run("script register x.rgs --other").status, 64);
  const Outcome missing = Run("script register '" + folder_.File("none.rgs") + "'");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.output.find("none.rgs: No such file or directory"), std::string::npos)
      << missing.output;
}

}  // namespace
