// One whole `kelvaron list --json` (or `kelvaron close`): the command, the component it loads and
// the survey, as a user runs it.
#pragma once

#include <string>

namespace kelvaron::bench {

// The command and the component module measured: those of this build, or
// another build's named by KELVARON_BENCH_TOOL and KELVARON_BENCH_MODULE.
const char* ToolPath();
const char* ModulePath();

struct ListRun {
  long programsListed;
  long peakKilobytes;  // the command's maximum resident set
};

// Registers the component module in a registry file of its own for the
// benchmark's time, so that the command finds it; removed when it goes.
class ListCommand {
 public:
  ListCommand();
  ~ListCommand();
  ListCommand(const ListCommand&) = delete;
  ListCommand& operator=(const ListCommand&) = delete;

  // Runs the command. Throws std::runtime_error when it fails.
  ListRun Run() const;

  // Runs `kelvaron close name`, with no terminal to ask on, so that every
  // question counts as No; silent, with the shipped pass phrase on standard
  // input (--pass-phrase-stdin). Gives its exit status.
  int Close(const std::string& name, bool silent) const;

 private:
  std::string registry_;
};

}  // namespace kelvaron::bench
