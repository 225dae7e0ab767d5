// survey_bench: what a whole `kelvaron list --json` costs at this machine's
// number of processes and with 300, 1,000 and 2,000 idle processes more,
// against smem over the same processes and against the floor, a plain loop
// that reads every /proc/PID/smaps once. The survey reads each process's
// name and memory map once, so its cost per listed process should stay flat
// as the count grows.
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

#include "bench/bench_table.h"
#include "bench/idle_processes.h"
#include "bench/list_command.h"
#include "bench/median_timer.h"
#include "bench/process_limit.h"
#include "bench/smaps_floor.h"
#include "bench/smem_run.h"

namespace kelvaron::bench {
namespace {

// Other work on the machine moves single runs by tens of percent; the median
// of runs taken in turn stays put.
constexpr int kRuns = 7;
constexpr int kExtraLevels[] = {0, 300, 1000, 2000};

LevelResult MeasureLevel(int extra, bool withSmem, const ListCommand& list) {
  LevelResult level{};
  level.extraProcesses = extra;
  std::vector<double> kelvaron, smem, floor;
  auto runList = [&] { level.programsListed = list.Run(); };
  auto runFloor = [] {
    if (ReadEverySmapsOnce() < 0) throw std::runtime_error("/proc cannot be read");
  };
  runList();
  if (withSmem) RunSmem();
  runFloor();
  for (int run = 0; run < kRuns; ++run) {
    kelvaron.push_back(SecondsOf(runList));
    if (withSmem) smem.push_back(SecondsOf(RunSmem));
    floor.push_back(SecondsOf(runFloor));
  }
  level.kelvaronSeconds = Median(kelvaron);
  level.smemSeconds = withSmem ? Median(smem) : -1;
  level.floorSeconds = Median(floor);
  return level;
}

int Run() {
  bool withSmem = SmemIsInstalled();
  if (!withSmem) std::printf("smem is not installed: its column stays empty\n");
  ListCommand list;
  const ProcessRoom room = RoomForProcesses();
  std::vector<LevelResult> levels;
  IdleProcesses idle;
  for (int extra : kExtraLevels) {
    if (extra > room.extraAllowed) {
      std::printf("the machine's limit on processes (%s) allows %ld more, not %d: measuring %ld\n",
                  room.limitedBy, room.extraAllowed, extra, room.extraAllowed);
      extra = static_cast<int>(room.extraAllowed);
      if (extra <= levels.back().extraProcesses) break;
    }
    idle.GrowTo(extra);
    std::printf("measuring with %d extra processes...\n", extra);
    std::fflush(stdout);
    levels.push_back(MeasureLevel(extra, withSmem, list));
  }
  std::vector<Target> targets;
  for (const LevelResult& level : levels) {
    const std::string at = "+" + std::to_string(level.extraProcesses);
    targets.push_back({at + ": kelvaron at most 0.5 x smem",
                       level.smemSeconds > 0 ? level.kelvaronSeconds / level.smemSeconds : -1,
                       0.5});
    targets.push_back({at + ": kelvaron at most 1.5 x the floor",
                       level.kelvaronSeconds / level.floorSeconds, 1.5});
  }
  const LevelResult& own = levels.front();
  const LevelResult& most = levels.back();
  targets.push_back({"cost per listed process at +" + std::to_string(most.extraProcesses) +
                         " at most 1.3 x that at the machine's count",
                     most.MillisecondsPerProgram() / own.MillisecondsPerProgram(), 1.3});
  return PrintReport(levels, targets, kRuns) ? 0 : 1;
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
