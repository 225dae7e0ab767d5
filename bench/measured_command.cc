#include "bench/measured_command.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "bench/child_run.h"

namespace kelvaron::bench {

const char* ToolPath() {
  const char* other = std::getenv("KELVARON_BENCH_TOOL");
  return other != nullptr ? other : KELVARON_TOOL_PATH;
}

const char* ModulePath() {
  const char* other = std::getenv("KELVARON_BENCH_MODULE");
  return other != nullptr ? other : KELVARON_MODULE_PATH;
}

ListCommand::ListCommand() {
  char path[] = "/tmp/kvbench-registry-XXXXXX";
  int fd = ::mkstemp(path);
  if (fd < 0) throw std::runtime_error("no registry file");
  ::close(fd);
  ::unlink(path);
  registry_ = path;
  ProgramIo io;
  io.registry = registry_.c_str();
  if (ExitCodeOf(RunProgram(ToolPath(), {"kelvaron", "register", ModulePath()}, io).status) != 0) {
    throw std::runtime_error("the component cannot be registered");
  }
}

ListCommand::~ListCommand() {
  for (const char* suffix : {"", "-wal", "-shm"}) ::unlink((registry_ + suffix).c_str());
}

ListRun ListCommand::Run() const {
  std::string output;
  ProgramIo io;
  io.output = &output;
  io.registry = registry_.c_str();
  const ChildExit exit = RunProgram(ToolPath(), {"kelvaron", "list", "--json"}, io);
  if (ExitCodeOf(exit.status) != 0) throw std::runtime_error("kelvaron list failed");
  long listed = 0;
  for (std::size_t at = output.find("\"index\""); at != std::string::npos;
       at = output.find("\"index\"", at + 1)) {
    ++listed;
  }
  return {listed, exit.peakKilobytes};
}

int ListCommand::Close(const std::string& name, bool silent) const {
  ProgramIo io;
  io.registry = registry_.c_str();
  if (!silent) {
    return ExitCodeOf(RunProgram(ToolPath(), {"kelvaron", "close", name}, io).status);
  }
  // The shipped pass phrase, from a file of its own on standard input.
  char path[] = "/tmp/kvbench-phrase-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) throw std::runtime_error("no pass-phrase file");
  const std::string phrase = "Quiet mode for batch jobs\n";
  const ssize_t written = ::write(fd, phrase.data(), phrase.size());
  ::close(fd);
  if (written != static_cast<ssize_t>(phrase.size())) {
    ::unlink(path);
    throw std::runtime_error("the pass phrase cannot be written");
  }
  io.input = path;
  int status = -1;
  try {
    status = RunProgram(ToolPath(), {"kelvaron", "close", name, "--pass-phrase-stdin"}, io).status;
  } catch (...) {
    ::unlink(path);
    throw;
  }
  ::unlink(path);
  return ExitCodeOf(status);
}

}  // namespace kelvaron::bench
