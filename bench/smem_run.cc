#include "bench/smem_run.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "bench/child_run.h"

namespace kelvaron::bench {

long RunSmem() {
  const ChildExit exit = RunProgram("smem", {"smem", "-c", "pid name uss"}, {});
  if (ExitCodeOf(exit.status) != 0) {
    throw std::runtime_error("smem failed with status " + std::to_string(exit.status));
  }
  return exit.peakKilobytes;
}

bool SmemIsInstalled() {
  const char* path = std::getenv("PATH");
  std::string directories = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // For "/usr/bin:/bin" start goes 0, 9, 14 and ends past the size of 13.
  while (start <= directories.size()) {
    std::size_t end = directories.find(':', start);
    if (end == std::string::npos) end = directories.size();
    std::string candidate = directories.substr(start, end - start) + "/smem";
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace kelvaron::bench
