// The benchmark's printed table and its verdicts.
#pragma once

#include <string>
#include <vector>

namespace kelvaron::bench {

// What was measured at one number of processes: the medians of the runs'
// times, and of each contender's peak memory.
struct LevelResult {
  int extraProcesses;
  long programsListed;  // by kelvaron list
  double kelvaronSeconds;
  double smemSeconds;   // negative when smem was not run
  double floorSeconds;  // every /proc/PID/smaps read once
  long kelvaronPeakKilobytes;
  long smemPeakKilobytes;  // negative when smem was not run
  long floorPeakKilobytes;

  double MillisecondsPerProgram() const {
    return kelvaronSeconds * 1000 / static_cast<double>(programsListed);
  }
};

// The cost of one process added between two levels: the difference of the
// times over the difference of the processes listed.
struct Slope {
  const LevelResult* from;
  const LevelResult* to;

  double KelvaronMicroseconds() const { return Per(to->kelvaronSeconds - from->kelvaronSeconds); }
  double SmemMicroseconds() const { return Per(to->smemSeconds - from->smemSeconds); }
  double FloorMicroseconds() const { return Per(to->floorSeconds - from->floorSeconds); }

 private:
  double Per(double seconds) const {
    return seconds * 1e6 / static_cast<double>(to->programsListed - from->programsListed);
  }
};

struct Target {
  std::string text;
  double ratio;
  double limit;
};

// Prints the table of levels, the slopes and the targets with PASS or MISS;
// gives true when every target passed.
bool PrintReport(const std::vector<LevelResult>& levels, const std::vector<Slope>& slopes,
                 const std::vector<Target>& targets, int runs);

// Prints the targets with PASS or MISS (SKIP for one not measured, a
// negative ratio); gives true when every measured target passed.
bool PrintTargets(const std::vector<Target>& targets);

// A benchmark's main: gives run's result (0 when every target passed, 1
// when one missed), or 2 with the failure named on stderr when it throws.
int RunBenchmark(const char* name, int (*run)());

}  // namespace kelvaron::bench
