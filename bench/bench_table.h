// The benchmark's printed table and its verdicts.
#pragma once

#include <string>
#include <vector>

namespace kelvaron::bench {

// What was measured at one number of processes.
struct LevelResult {
  int extraProcesses;
  long programsListed;  // by kelvaron list
  double kelvaronSeconds;
  double smemSeconds;   // negative when smem was not run
  double floorSeconds;  // every /proc/PID/smaps read once

  double MillisecondsPerProgram() const {
    return kelvaronSeconds * 1000 / static_cast<double>(programsListed);
  }
};

struct Target {
  std::string text;
  double ratio;
  double limit;
};

// Prints the table of levels and the targets with PASS or MISS; gives true
// when every target passed.
bool PrintReport(const std::vector<LevelResult>& levels, const std::vector<Target>& targets,
                 int runs);

}  // namespace kelvaron::bench
