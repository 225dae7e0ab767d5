// The one line of a usage error. Apart from main.cc, so that tests can run
// the commands in their own process.
#include <cstdio>
#include <string>

#include "tools/console/commands.h"

namespace kelvaron::tools {

int UsageError(const std::string& command, const std::string& message) {
  const std::string help = command.empty() ? "kelvaron --help" : "kelvaron " + command + " --help";
  std::fprintf(stderr, "kelvaron: %s; see '%s'\n", message.c_str(), help.c_str());
  return kUsageStatus;
}

}  // namespace kelvaron::tools
