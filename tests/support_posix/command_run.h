// Runs a command line through the shell, as people run the kelvaron
// command, and gives its exit status and what it printed.
#pragma once

#include <string>

namespace kelvaron::test_support {

struct CommandOutcome {
  int status;  // the exit status, or -1 when it did not exit
  std::string output;
};

// command runs with standard input from input.
CommandOutcome RunCommand(const std::string& command, const std::string& input = "");

}  // namespace kelvaron::test_support
