// The arguments of a command as its users write them, the way getopt_long
// reads them: options and operands in any order, an option's value either
// as --name=VALUE or as the argument after it, and "--" ending the options.
// A request for help (--help, -h) is main's, before a command reads its
// arguments (AsksForHelp).
#pragma once

#include <span>
#include <string>
#include <vector>

namespace kelvaron::tools {

// An option that a command takes. value names what its value is, for the
// message when it is missing ("a count of rows"); nullptr for an option
// that takes none.
struct OptionRule {
  const char* name;
  const char* value;
};

struct GivenOption {
  std::string name;
  std::string value;
};

struct GivenArguments {
  // In the order given; an option given twice is there twice.
  std::vector<GivenOption> options;
  std::vector<std::string> operands;
};

// Reads arguments by rules. The argument after an option that takes a value
// is its value unless it begins with "-" (then the value is missing: such a
// value is given as --name=VALUE), so that an option is never taken for a
// value. False, with the fault in error, for an option that the rules lack,
// a value given to an option that takes none, and a value that is missing.
bool ReadArguments(const std::vector<std::string>& arguments, std::span<const OptionRule> rules,
                   GivenArguments& given, std::string& error);

// Whether the arguments ask for help: --help or -h before any "--". Neither
// can be an option's value (ReadArguments), so that this needs no rules.
bool AsksForHelp(const std::vector<std::string>& arguments);

}  // namespace kelvaron::tools
