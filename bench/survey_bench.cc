// survey_bench: what a whole `kelvaron list --json` costs at this machine's
// number of processes and with 300 to 10,000 idle processes more, against
// smem over the same processes and against the floor, a plain loop that
// reads every /proc/PID/smaps once, each run as a process of its own with
// its peak memory beside its time. The survey reads each process's name and
// memory map once, so the cost of one process more should stay the same as
// the count grows: the slopes between counts are printed and compared.
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_table.h"
#include "bench/child_run.h"
#include "bench/idle_processes.h"
#include "bench/measured_command.h"
#include "bench/median_timer.h"
#include "bench/process_limit.h"
#include "bench/smaps_floor.h"
#include "bench/smem_run.h"

namespace kelvaron::bench {
namespace {

// Other work on the machine moves single runs by tens of percent; the median
// of runs taken in turn stays put.
constexpr int kRuns = 7;
constexpr int kExtraLevels[] = {0, 300, 1000, 2000, 5000, 10000};

// The floor in a child of its own, so that its peak memory is its own.
long RunFloor() {
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot start the floor");
  if (pid == 0) ::_exit(ReadEverySmapsOnce() < 0 ? 1 : 0);
  const ChildExit exit = WaitForChild(pid, "the floor");
  if (ExitCodeOf(exit.status) != 0) throw std::runtime_error("/proc cannot be read");
  return exit.peakKilobytes;
}

long MedianPeak(std::vector<double> peaks) { return static_cast<long>(Median(std::move(peaks))); }

LevelResult MeasureLevel(int extra, bool withSmem, const ListCommand& list) {
  LevelResult level{};
  level.extraProcesses = extra;
  std::vector<double> kelvaron, smem, floor;
  std::vector<double> kelvaronPeaks, smemPeaks, floorPeaks;
  auto runList = [&] {
    const ListRun run = list.Run();
    level.programsListed = run.programsListed;
    kelvaronPeaks.push_back(static_cast<double>(run.peakKilobytes));
  };
  auto runSmem = [&] { smemPeaks.push_back(static_cast<double>(RunSmem())); };
  auto runFloor = [&] { floorPeaks.push_back(static_cast<double>(RunFloor())); };
  runList();
  if (withSmem) runSmem();
  runFloor();
  kelvaronPeaks.clear();
  smemPeaks.clear();
  floorPeaks.clear();
  for (int run = 0; run < kRuns; ++run) {
    kelvaron.push_back(SecondsOf(runList));
    if (withSmem) smem.push_back(SecondsOf(runSmem));
    floor.push_back(SecondsOf(runFloor));
  }
  level.kelvaronSeconds = Median(kelvaron);
  level.smemSeconds = withSmem ? Median(smem) : -1;
  level.floorSeconds = Median(floor);
  level.kelvaronPeakKilobytes = MedianPeak(kelvaronPeaks);
  level.smemPeakKilobytes = withSmem ? MedianPeak(smemPeaks) : -1;
  level.floorPeakKilobytes = MedianPeak(floorPeaks);
  return level;
}

// The level measured at exactly extra processes more, or nullptr.
const LevelResult* LevelAt(const std::vector<LevelResult>& levels, int extra) {
  for (const LevelResult& level : levels) {
    if (level.extraProcesses == extra) return &level;
  }
  return nullptr;
}

std::string Count(int extra) { return "+" + std::to_string(extra); }

int Run() {
  bool withSmem = SmemIsInstalled();
  if (!withSmem) std::printf("smem is not installed: its column stays empty\n");
  ListCommand list;
  const ProcessRoom room = RoomForProcesses();
  std::vector<LevelResult> levels;
  levels.reserve(std::size(kExtraLevels));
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
  std::vector<Slope> slopes;
  for (std::size_t at = 1; at < levels.size(); ++at)
    slopes.push_back({&levels[at - 1], &levels[at]});

  std::vector<Target> targets;
  for (const LevelResult& level : levels) {
    const std::string at = Count(level.extraProcesses);
    targets.push_back({at + ": kelvaron at most 0.5 x smem",
                       level.smemSeconds > 0 ? level.kelvaronSeconds / level.smemSeconds : -1,
                       0.5});
    targets.push_back({at + ": kelvaron at most 1.5 x the floor",
                       level.kelvaronSeconds / level.floorSeconds, 1.5});
  }
  const LevelResult& most = levels.back();
  if (most.extraProcesses >= 10000) {
    targets.push_back({Count(most.extraProcesses) + ": kelvaron at most 0.35 x smem",
                       most.smemSeconds > 0 ? most.kelvaronSeconds / most.smemSeconds : -1, 0.35});
    targets.push_back({Count(most.extraProcesses) + ": kelvaron at most 1.2 x the floor",
                       most.kelvaronSeconds / most.floorSeconds, 1.2});
  }
  // The cost of one process more among many against that among few: the
  // start-up, which a cost per listed process would hide, drops out.
  const LevelResult* few = LevelAt(levels, 1000);
  const LevelResult* fewMore = LevelAt(levels, 2000);
  const LevelResult* many = LevelAt(levels, 5000);
  if (few != nullptr && fewMore != nullptr && many != nullptr && most.extraProcesses > 5000) {
    const Slope low{few, fewMore};
    const Slope high{many, &most};
    targets.push_back({"cost of one process more between +5000 and " + Count(most.extraProcesses) +
                           " at most 1.2 x that between +1000 and +2000",
                       high.KelvaronMicroseconds() / low.KelvaronMicroseconds(), 1.2});
  } else {
    targets.push_back(
        {"cost of one process more between +5000 and +10000 (the machine allows "
         "too few processes)",
         -1, 1.2});
  }
  return PrintReport(levels, slopes, targets, kRuns) ? 0 : 1;
}

}  // namespace
}  // namespace kelvaron::bench

int main() { return kelvaron::bench::RunBenchmark("survey_bench", kelvaron::bench::Run); }
