// close_bench: what a whole `kelvaron close NAME --pass-phrase-stdin` costs in
// silent mode, with 1, 100 and 1,000 programs of that name among this
// machine's processes and among 2,000 idle processes more, against a plain
// loop that reads /proc once and kills every match by its id; and a close
// that is declined (no terminal to ask on) of one program. Each is measured
// beside a `kelvaron list --json` of the same processes: a close is one
// survey and then work that grows with the programs it ends, and a declined
// close must not wait for programs that stay.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/idle_processes.h"
#include "bench/measured_command.h"
#include "bench/median_timer.h"
#include "bench/namesakes.h"
#include "bench/process_limit.h"

namespace kelvaron::bench {
namespace {

constexpr int kOtherLevels[] = {0, 2000};
constexpr int kNamesakeCounts[] = {1, 100, 1000};
constexpr int kMostNamesakes = 1000;
// The targets: a silent close at most 1.5 times the list plus 2 ms for each
// program it ends; a declined close at most 1.5 times the list.
constexpr double kListFactor = 1.5;
constexpr double kSecondsPerNamesake = 0.002;

// Other work on the machine moves single runs by tens of percent; the median
// of runs taken in turn stays put. The runs with 1,000 programs to start for
// each take longest, so they are fewer.
int RunsFor(int namesakes) { return namesakes >= kMostNamesakes ? 5 : 7; }

template <typename Work>
double Timed(Work work) {
  return SecondsOf(work);
}

// Runs the kill loop for name; gives its exit status.
int RunKillLoop(const std::string& name) {
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot start the kill loop");
  if (pid == 0) {
    char* const argv[] = {const_cast<char*>("kill_loop"), const_cast<char*>(name.c_str()), nullptr};
    ::execv(KELVARON_KILL_LOOP_PATH, argv);
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("lost the kill loop");
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ExpectAllKilled(Namesakes& namesakes, int count, const char* by) {
  const int killed = namesakes.EndAndCountKilled();
  if (killed != count) {
    throw std::runtime_error(std::string(by) + " ended " + std::to_string(killed) + " of " +
                             std::to_string(count) + " programs");
  }
}

struct SilentCell {
  int others;
  int namesakes;
  int runs;
  double listSeconds;
  double closeSeconds;
  double killLoopSeconds;
};

SilentCell MeasureSilent(int others, int count, const ListCommand& list, Namesakes& namesakes) {
  const int runs = RunsFor(count);
  std::vector<double> lists, closes, loops;
  // The first round warms the caches and is not counted.
  for (int run = 0; run <= runs; ++run) {
    namesakes.Start(count);
    const double listed = Timed([&] { static_cast<void>(list.Run()); });
    int status = 0;
    const double closed = Timed([&] { status = list.Close(namesakes.Name(), true); });
    if (status != 0)
      throw std::runtime_error("kelvaron close exited with " + std::to_string(status));
    ExpectAllKilled(namesakes, count, "kelvaron close");
    namesakes.Start(count);
    const double looped = Timed([&] { status = RunKillLoop(namesakes.Name()); });
    if (status != 0)
      throw std::runtime_error("the kill loop exited with " + std::to_string(status));
    ExpectAllKilled(namesakes, count, "the kill loop");
    if (run == 0) continue;
    lists.push_back(listed);
    closes.push_back(closed);
    loops.push_back(looped);
  }
  return {others, count, runs, Median(lists), Median(closes), Median(loops)};
}

struct DeclinedCell {
  int others;
  double listSeconds;
  double declinedSeconds;
};

DeclinedCell MeasureDeclined(int others, const ListCommand& list, Namesakes& namesakes) {
  const int runs = RunsFor(1);
  namesakes.Start(1);
  std::vector<double> lists, declines;
  for (int run = 0; run <= runs; ++run) {
    const double listed = Timed([&] { static_cast<void>(list.Run()); });
    int status = 0;
    const double declined = Timed([&] { status = list.Close(namesakes.Name(), false); });
    // 3: programs of the name are left, as they should be.
    if (status != 3) {
      throw std::runtime_error("a declined kelvaron close exited with " + std::to_string(status));
    }
    if (run == 0) continue;
    lists.push_back(listed);
    declines.push_back(declined);
  }
  if (namesakes.EndAndCountKilled() != 0) throw std::runtime_error("a declined close ended one");
  return {others, Median(lists), Median(declines)};
}

bool PrintReport(const std::vector<SilentCell>& silent, const std::vector<DeclinedCell>& declined) {
  std::printf("\nsilent close, medians of runs taking turns (list, close, kill loop):\n");
  std::printf("%8s %10s %5s %10s %10s %14s %11s %11s\n", "others", "namesakes", "runs", "list ms",
              "close ms", "kill loop ms", "close/loop", "target ms");
  bool allPassed = true;
  std::vector<std::string> verdicts;
  char line[256];
  for (const SilentCell& cell : silent) {
    const double target = kListFactor * cell.listSeconds + kSecondsPerNamesake * cell.namesakes;
    std::printf("%8d %10d %5d %10.1f %10.1f %14.1f %11.1f %11.1f\n", cell.others, cell.namesakes,
                cell.runs, cell.listSeconds * 1000, cell.closeSeconds * 1000,
                cell.killLoopSeconds * 1000, cell.closeSeconds / cell.killLoopSeconds,
                target * 1000);
    const bool passed = cell.closeSeconds <= target;
    allPassed = allPassed && passed;
    std::snprintf(line, sizeof line,
                  "  [%s] +%d others, %d namesakes: silent close %.1f ms, at most 1.5 x list "
                  "(%.1f ms) + 2 ms x %d = %.1f ms (%.2f of it)",
                  passed ? "PASS" : "MISS", cell.others, cell.namesakes, cell.closeSeconds * 1000,
                  cell.listSeconds * 1000, cell.namesakes, target * 1000,
                  cell.closeSeconds / target);
    verdicts.push_back(line);
  }
  std::printf("\ndeclined close of one program (no terminal), medians of %d runs:\n", RunsFor(1));
  std::printf("%8s %10s %12s %12s\n", "others", "list ms", "declined ms", "declined/list");
  for (const DeclinedCell& cell : declined) {
    const double ratio = cell.declinedSeconds / cell.listSeconds;
    std::printf("%8d %10.1f %12.1f %12.2f\n", cell.others, cell.listSeconds * 1000,
                cell.declinedSeconds * 1000, ratio);
    const bool passed = ratio <= kListFactor;
    allPassed = allPassed && passed;
    std::snprintf(line, sizeof line, "  [%s] +%d others: declined close at most 1.5 x list: %.2f",
                  passed ? "PASS" : "MISS", cell.others, ratio);
    verdicts.push_back(line);
  }
  std::printf("\ntargets:\n");
  for (const std::string& verdict : verdicts) std::printf("%s\n", verdict.c_str());
  return allPassed;
}

int Run() {
  ListCommand list;
  Namesakes namesakes;
  const ProcessRoom room = RoomForProcesses();
  IdleProcesses idle;
  std::vector<SilentCell> silent;
  std::vector<DeclinedCell> declined;
  for (int others : kOtherLevels) {
    const long allowed = room.extraAllowed - kMostNamesakes;
    if (others > allowed) {
      std::printf(
          "the machine's limit on processes (%s) allows %ld others beside %d "
          "namesakes, not %d: measuring %ld\n",
          room.limitedBy, allowed < 0 ? 0 : allowed, kMostNamesakes, others,
          allowed < 0 ? 0 : allowed);
      if (allowed <= idle.Size()) break;
      others = static_cast<int>(allowed);
    }
    idle.GrowTo(others);
    for (int count : kNamesakeCounts) {
      std::printf("measuring %d namesakes among %d other processes more...\n", count, others);
      std::fflush(stdout);
      silent.push_back(MeasureSilent(others, count, list, namesakes));
    }
    declined.push_back(MeasureDeclined(others, list, namesakes));
  }
  return PrintReport(silent, declined) ? 0 : 1;
}

}  // namespace
}  // namespace kelvaron::bench

int main() {
  try {
    return kelvaron::bench::Run();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "close_bench: %s\n", failure.what());
    return 2;
  }
}
