#include "bench/list_command.h"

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

}  // namespace kelvaron::bench
