/*
 * Checks how command arguments are split into options and operands, and the fault text for each
 * refusal. Read flattens a result into one line, so that a table row can state options, values and
 * operands together. The help question is asked of the raw arguments, without the rules.
 */
#include "tools/console/option_reader.h"

#include <gtest/gtest.h>

namespace kelvaron::tools {
namespace {

// The second member names the value an option needs, and that text reappears in the fault; nullptr
// marks an option that takes none.
constexpr OptionRule kRules[] = {{"--top", "a count"}, {"--json", nullptr}, {"--set", "NAME=TEXT"}};

// The options and operands read, as one line: "--top=3 --json | a b".
std::string Read(const std::vector<std::string>& arguments, std::string& error) {
  GivenArguments given;
  error.clear();
  if (!ReadArguments(arguments, kRules, given, error)) return "refused";
  std::string line;
  for (const GivenOption& option : given.options) {
    // An empty value prints no "=", so "--top=" reads as "--top". It still differs from a bare
    // "--top", which is refused.
    line += option.name + (option.value.empty() ? "" : "=" + option.value) + " ";
  }
  line += "|";
  for (const std::string& operand : given.operands) line += " " + operand;
  return line;
}

TEST(OptionReader, TakesAValueInEitherFormAndOptionsAmongOperands) {
  // Only the first "=" splits name from value: "--set=Y=2" gives --set the value "Y=2".
  const struct {
    std::vector<std::string> arguments;
    const char* read;
  } cases[] = {
      {{"--top", "3"}, "--top=3 |"},
      {{"--top=3"}, "--top=3 |"},
      {{"a", "--json", "b", "--top=4"}, "--json --top=4 | a b"},
      {{"--set", "X=1", "--set=Y=2"}, "--set=X=1 --set=Y=2 |"},
      // "--" ends the options; "-" alone is an operand.
      {{"--json", "--", "--top", "-x"}, "--json | --top -x"},
      {{"-"}, "| -"},
      // An empty value given with "=" is a value.
      {{"--top="}, "--top |"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(Read(c.arguments, error), c.read) << error;
  }
}

TEST(OptionReader, NamesEachFault) {
  // "-1" starts with a dash, so it is not taken as the count even though it is a number.
  const struct {
    std::vector<std::string> arguments;
    const char* error;
  } cases[] = {
      {{"--top"}, "--top needs a count after it, and none was given"},
      // An option is never taken for the value of the one before it.
      {{"--top", "--json"}, "--top needs a count after it, and none was given"},
      {{"--top", "-1"}, "--top needs a count after it, and none was given"},
      {{"--json=yes"}, "--json takes no value, not 'yes'"},
      {{"--tops", "3"}, "unknown option '--tops'"},
      {{"--tops=3"}, "unknown option '--tops'"},
      {{"-t"}, "unknown option '-t'"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(Read(c.arguments, error), "refused") << c.error;
    EXPECT_EQ(error, c.error);
  }
}

TEST(OptionReader, HelpIsAskedForBeforeTheEndOfTheOptionsOnly) {
  EXPECT_TRUE(AsksForHelp({"a", "--help"}));
  EXPECT_TRUE(AsksForHelp({"--top", "3", "-h"}));
  EXPECT_FALSE(AsksForHelp({"--", "--help"}));
  EXPECT_FALSE(AsksForHelp({"--helpful", "-hh"}));
}

}  // namespace
}  // namespace kelvaron::tools
