// The benchmark's printed table and its verdicts.
#pragma once

#include <string>
#include <vector>

namespace kelvaron::bench {

// What was measured at one number of processes.
struct LevelResult {
  int extraProcesses;
  long programsFound;  // by Refresh
  long namesInProbe;   // delivered by one probe snapshot
  double refreshSeconds;
  double smemSeconds;       // negative when smem was not run
  double probeSeconds;      // a fresh snapshot, nothing else open
  double heldProbeSeconds;  // the same while another snapshot is open
  double floorSeconds;
};

struct Target {
  std::string text;
  double ratio;
  double limit;
};

// Prints the table of levels and the targets with PASS or MISS; gives true
// when every target passed.
bool PrintReport(const std::vector<LevelResult>& levels, const std::vector<Target>& targets,
                 int refreshRuns, int smemRuns, int snapshotRuns);

}  // namespace kelvaron::bench
