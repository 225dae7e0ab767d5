// survey_bench: how long a full survey takes at this machine's number of
// processes and with 100 and 300 idle processes more, against smem over the
// same processes; and how close one process snapshot comes to the cheapest
// possible reading of every name.
//
// The survey takes a fresh snapshot for every process it finds, so its cost
// grows with the square of the process count and the price of reading one
// name decides it.
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

#include "bench/bare_name_floor.h"
#include "bench/bench_table.h"
#include "bench/idle_processes.h"
#include "bench/median_timer.h"
#include "bench/probe_walk.h"
#include "bench/smem_run.h"
#include "bench/survey_refresh.h"

namespace kelvaron::bench {
namespace {

// Other work on the machine moves single runs by tens of percent; the
// median of paired runs stays put.
constexpr int kRefreshRuns = 9;
constexpr int kSmemRuns = kRefreshRuns;
constexpr int kSnapshotRuns = 31;
constexpr int kExtraLevels[] = {0, 100, 300};

LevelResult MeasureLevel(int extra, bool withSmem) {
  LevelResult level{};
  level.extraProcesses = extra;
  auto refresh = [&] { level.programsFound = RefreshOnce(); };
  if (withSmem) {
    PairedMedians survey = MedianOfPairs(kRefreshRuns, refresh, [] { RunSmem(); });
    level.refreshSeconds = survey.firstSeconds;
    level.smemSeconds = survey.secondSeconds;
  } else {
    PairedMedians survey = MedianOfPairs(kRefreshRuns, refresh, [] {});
    level.refreshSeconds = survey.firstSeconds;
    level.smemSeconds = -1;
  }
  long floorNames = 0;
  PairedMedians snapshot = MedianOfPairs(
      kSnapshotRuns, [&] { level.namesInProbe = WalkOneProbeSnapshot(); },
      [&] { floorNames = ReadEveryNameOnce(); });
  if (floorNames < 0) throw std::runtime_error("/proc cannot be read");
  level.probeSeconds = snapshot.firstSeconds;
  level.floorSeconds = snapshot.secondSeconds;
  HeldSnapshot held;
  PairedMedians heldProbe = MedianOfPairs(
      kSnapshotRuns, [] { WalkOneProbeSnapshot(); }, [] {});
  level.heldProbeSeconds = heldProbe.firstSeconds;
  return level;
}

int Run() {
  bool withSmem = SmemIsInstalled();
  if (!withSmem) std::printf("smem is not installed: its column stays empty\n");
  std::vector<LevelResult> levels;
  IdleProcesses idle;
  for (int extra : kExtraLevels) {
    idle.GrowTo(extra);
    std::printf("measuring with %d extra processes...\n", extra);
    std::fflush(stdout);
    levels.push_back(MeasureLevel(extra, withSmem));
  }
  const LevelResult& own = levels.front();
  std::vector<Target> targets = {
      {"Refresh at this machine's process count: at most 1.0 x smem's time",
       own.smemSeconds > 0 ? own.refreshSeconds / own.smemSeconds : -1, 1.0},
      {"one probe snapshot: at most 1.5 x the bare floor", own.probeSeconds / own.floorSeconds,
       1.5},
  };
  return PrintReport(levels, targets, kRefreshRuns, kSmemRuns, kSnapshotRuns) ? 0 : 1;
}

}  // namespace
}  // namespace kelvaron::bench

int main() {
  try {
    return kelvaron::bench::Run();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "survey_bench: %s\n", failure.what());
    return 2;
  }
}
