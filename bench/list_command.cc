#include "bench/list_command.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvaron::bench {
namespace {

// Runs the command with arguments, in a session of its own (so with no
// terminal to ask on), its standard input the text input (when given) or
// /dev/null, and its output read into output (when given) or thrown away;
// gives its exit status.
int RunCommand(const std::vector<std::string>& arguments, const std::string& registry,
               std::string* output, const std::string* input = nullptr) {
  int given[2] = {-1, -1};
  if (input != nullptr) {
    // The pass phrase is far less than a pipe holds, so it is written at once.
    if (::pipe2(given, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    const ssize_t written = ::write(given[1], input->data(), input->size());
    ::close(given[1]);
    if (written != static_cast<ssize_t>(input->size())) {
      ::close(given[0]);
      throw std::runtime_error("the input cannot be written");
    }
  }
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) {
    if (given[0] >= 0) ::close(given[0]);
    throw std::runtime_error("no pipe");
  }
  pid_t pid = ::fork();
  if (pid < 0) {
    if (given[0] >= 0) ::close(given[0]);
    ::close(pipe[0]);
    ::close(pipe[1]);
    throw std::runtime_error("cannot start kelvaron");
  }
  if (pid == 0) {
    ::setsid();
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(given[0] >= 0 ? given[0] : null, STDIN_FILENO);
    ::dup2(pipe[1], STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::setenv("KELVARON_REGISTRY", registry.c_str(), 1);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(KELVARON_TOOL_PATH, argv.data());
    ::_exit(127);
  }
  if (given[0] >= 0) ::close(given[0]);
  ::close(pipe[1]);
  char chunk[65536];
  for (;;) {
    ssize_t got = ::read(pipe[0], chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    if (output != nullptr) output->append(chunk, static_cast<std::size_t>(got));
  }
  ::close(pipe[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("lost kelvaron");
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ListCommand::ListCommand() {
  char path[] = "/tmp/kvbench-registry-XXXXXX";
  int fd = ::mkstemp(path);
  if (fd < 0) throw std::runtime_error("no registry file");
  ::close(fd);
  ::unlink(path);
  registry_ = path;
  if (RunCommand({"kelvaron", "register", KELVARON_MODULE_PATH}, registry_, nullptr) != 0) {
    throw std::runtime_error("the component cannot be registered");
  }
}

ListCommand::~ListCommand() { ::unlink(registry_.c_str()); }

long ListCommand::Run() const {
  std::string output;
  if (RunCommand({"kelvaron", "list", "--json"}, registry_, &output) != 0) {
    throw std::runtime_error("kelvaron list failed");
  }
  long listed = 0;
  for (std::size_t at = output.find("\"index\""); at != std::string::npos;
       at = output.find("\"index\"", at + 1)) {
    ++listed;
  }
  return listed;
}

int ListCommand::Close(const std::string& name, bool silent) const {
  if (!silent) return RunCommand({"kelvaron", "close", name}, registry_, nullptr);
  const std::string phrase = "Quiet mode for batch jobs\n";
  return RunCommand({"kelvaron", "close", name, "--pass-phrase-stdin"}, registry_, nullptr,
                    &phrase);
}

}  // namespace kelvaron::bench
