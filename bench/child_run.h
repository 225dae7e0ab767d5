// Running a program to its end: its exit status and its peak memory, the
// most it held resident (wait4's ru_maxrss), so that each contender of a
// benchmark is measured as the process it is.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kelvaron::bench {

struct ChildExit {
  int status;          // as waitpid gives it
  long peakKilobytes;  // the child's maximum resident set
};

// Where a program started by RunProgram reads and writes.
struct ProgramIo {
  const char* input = "/dev/null";  // the file on its standard input
  std::string* output = nullptr;    // receives its standard output; else thrown away
  const char* registry = nullptr;   // KELVARON_REGISTRY for it, when given
};

// Runs the program at path with arguments (argv[0] first; the search path
// is used when path has no '/'), in a session of its own, and waits for it; its standard error is
// thrown away. Throws std::runtime_error when it cannot be started or
// waited for.
ChildExit RunProgram(const char* path, const std::vector<std::string>& arguments,
                     const ProgramIo& io);

// Waits for child pid to end. Throws std::runtime_error naming what when it
// cannot be waited for.
ChildExit WaitForChild(pid_t pid, const char* what);

// The exit code of status, or -1 when the child did not exit by itself.
int ExitCodeOf(int status);

}  // namespace kelvaron::bench
