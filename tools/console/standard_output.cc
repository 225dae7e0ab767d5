#include "tools/console/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kelvaron::tools {

int FinishStandardOutput(int status) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  if (flushed && std::ferror(stdout) == 0) return status;
  // The reason of a write that failed earlier is kept only while nothing
  // else has set errno; without it the line still says what failed.
  const int error = errno;
  if (error != 0) {
    std::fprintf(stderr, "kelvaron: the output could not be written: %s\n", std::strerror(error));
  } else {
    std::fputs("kelvaron: the output could not be written\n", stderr);
  }
  return 2;
}

}  // namespace kelvaron::tools
