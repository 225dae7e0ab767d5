// One whole `kelvaron list --json` (or `kelvaron close`): the command, the
// component it loads and the survey, as a user runs it.
#pragma once

#include <string>

namespace kelvaron::bench {

// Registers the component module in a registry file of its own for the
// benchmark's time, so that the command finds it; removed when it goes.
class ListCommand {
 public:
  ListCommand();
  ~ListCommand();
  ListCommand(const ListCommand&) = delete;
  ListCommand& operator=(const ListCommand&) = delete;

  // Runs the command and gives the number of programs it listed. Throws
  // std::runtime_error when it fails.
  long Run() const;

  // Runs `kelvaron close name`, with no terminal to ask on, so that every
  // question counts as No; silent, with the shipped pass phrase on standard
  // input (--pass-phrase-stdin). Gives its exit status.
  int Close(const std::string& name, bool silent) const;

 private:
  std::string registry_;
};

}  // namespace kelvaron::bench
