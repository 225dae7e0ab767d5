/*
 * Feeds the input to the command through a printf pipeline and collects its standard output to the
 * end before pclose gives the status, which is that of the pipeline's last command.
 */
#include "tests/support_posix/command_run.h"

#include <sys/wait.h>

#include <cstdio>

namespace kelvaron::test_support {

CommandOutcome RunCommand(const std::string& command, const std::string& input) {
  const std::string line = "printf '%s' '" + input + "' | " + command;
  CommandOutcome outcome{-1, ""};
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return outcome;
  char buffer[4096];
  std::size_t read = 0;
  while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.output.append(buffer, read);
  const int status = pclose(pipe);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

}  // namespace kelvaron::test_support
