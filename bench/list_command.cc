/*
 * Runs the kelvaron tool as a child process with its own registry setting and captures what it
 * prints. The constructor registers the module first, because each later list finds the component
 * through that same registry file.
 */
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

// Runs the command with arguments, its output read into output (when given)
// or thrown away; gives its exit status.
int RunCommand(const std::vector<std::string>& arguments, const std::string& registry,
               std::string* output) {
  int pipe[2];
  // Close-on-exec shuts both original ends in the tool; the copy that dup2 puts on standard output
  // stays open.
  if (::pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot start kelvaron");
  if (pid == 0) {
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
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
  ::close(pipe[1]);
  char chunk[65536];
  // The pipe is drained to its end before the wait, even when the output is thrown away: a child
  // with more output than the pipe holds would otherwise block and never exit.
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
  // Death by a signal gives -1, which callers treat as failure like any nonzero status.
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
  // Counts the key "index" in the text without parsing the JSON: three occurrences give 3.
  for (std::size_t at = output.find("\"index\""); at != std::string::npos;
       at = output.find("\"index\"", at + 1)) {
    ++listed;
  }
  return listed;
}

}  // namespace kelvaron::bench
