// Where a run meets text that the language does not allow, and what it
// expected there: the result stays DISP_E_EXCEPTION, the place is told.
#include <gtest/gtest.h>

#include <string>

#include "platform/automation/automation_results.h"
#include "platform/constants.h"
#include "registration/replacement_table.h"
#include "registration/script_parser.h"
#include "tests/registration_support/script_scratch.h"

namespace kelvaron::fakes {
namespace {

using namespace platform;

class SyntaxFault : public ScriptScratch {};

TEST_F(SyntaxFault, NamesTheFirstFaultsPlaceAndWhatWasExpectedInBothModes) {
  // Those that name keys stand under the scratch key, which a failed block's undoing
  // may touch.
  const struct {
    std::string script;
    const char* at;  // the text from the fault on
    const char* expected;
    // An unregistration reads value clauses, and the name after Delete, over.
    bool registrationOnly;
  } cases[] = {
      {InScratch("K { val X s 1 }"), "s 1 }", "'=' after the value's name", false},
      {InScratch("K { val X = q 1 }"), "q 1 }", "a value's kind (s, d or b) after '='", true},
      // One "}" short: the text ends where the root block's was wanted.
      {InScratch("K { X"), "", "more text: the script ends inside a block", false},
      {"// comment\r\nHKCU { }", "// comment", "a root key", false},
      {"HKCU K { }", "K { }", "'{' after the root key", false},
      {InScratch("Delete = s x"), "= s x", "a key's name after Delete or ForceRemove", true},
      {"HKCU { 'K ey { }", "'K ey", "an apostrophe to close", false},
      {"HKCU { = }", "= }", "a key's name, 'val' or '}'", false},
  };
  const registration::ReplacementTable none;
  for (const auto& c : cases) {
    for (const auto mode :
         {registration::ScriptMode::kRegister, registration::ScriptMode::kUnregister}) {
      if (c.registrationOnly && mode == registration::ScriptMode::kUnregister) continue;
      registration::ScriptParser parser(none);
      EXPECT_EQ(parser.RunScript(c.script.c_str(), mode), DISP_E_EXCEPTION) << c.script;
      const auto& fault = parser.Fault();
      ASSERT_NE(fault.expected, nullptr) << c.script;
      EXPECT_EQ(std::string(fault.expected).rfind(c.expected, 0), 0u) << c.script;
      EXPECT_EQ(c.script.substr(fault.offset, std::string(c.at).size()), c.at) << c.script;
      if (*c.at == '\0') {
        EXPECT_EQ(fault.offset, c.script.size());
      }
    }
  }
  // A run without such a fault leaves none told, after one that had one.
  registration::ScriptParser parser(none);
  EXPECT_EQ(parser.RunScript("HKCU { = }", registration::ScriptMode::kRegister), DISP_E_EXCEPTION);
  EXPECT_EQ(parser.RunScript("", registration::ScriptMode::kRegister), S_OK);
  EXPECT_EQ(parser.Fault().expected, nullptr);
}

}  // namespace
}  // namespace kelvaron::fakes
