#include "bench/bench_table.h"

#include <cstdio>
#include <exception>

namespace kelvaron::bench {
namespace {

void PrintMegabytes(long kilobytes) {
  if (kilobytes >= 0) {
    std::printf("%9.1f ", static_cast<double>(kilobytes) / 1024);
  } else {
    std::printf("%9s ", "-");
  }
}

}  // namespace

bool PrintReport(const std::vector<LevelResult>& levels, const std::vector<Slope>& slopes,
                 const std::vector<Target>& targets, int runs) {
  std::printf("\nmedians of %d runs, taking turns (peak memory: the most held resident):\n", runs);
  std::printf("%8s %9s %13s %9s %9s %9s %9s %13s %9s %9s %9s\n", "extra", "listed", "kelvaron ms",
              "smem ms", "floor ms", "k/smem", "k/floor", "ms/program", "k MB", "smem MB",
              "floor MB");
  for (const LevelResult& level : levels) {
    const double smemMs = level.smemSeconds * 1000;
    std::printf("%8d %9ld %13.1f ", level.extraProcesses, level.programsListed,
                level.kelvaronSeconds * 1000);
    if (level.smemSeconds >= 0) {
      std::printf("%9.1f ", smemMs);
    } else {
      std::printf("%9s ", "-");
    }
    std::printf("%9.1f ", level.floorSeconds * 1000);
    if (level.smemSeconds > 0) {
      std::printf("%9.2f ", level.kelvaronSeconds / level.smemSeconds);
    } else {
      std::printf("%9s ", "-");
    }
    std::printf("%9.2f %13.3f ", level.kelvaronSeconds / level.floorSeconds,
                level.MillisecondsPerProgram());
    PrintMegabytes(level.kelvaronPeakKilobytes);
    PrintMegabytes(level.smemPeakKilobytes);
    PrintMegabytes(level.floorPeakKilobytes);
    std::printf("\n");
  }
  if (!slopes.empty()) {
    std::printf("\ncost of one process more (microseconds), between two counts:\n");
    std::printf("%17s %10s %10s %10s\n", "between", "kelvaron", "smem", "floor");
    for (const Slope& slope : slopes) {
      std::printf("%8d-%-8d %10.1f ", slope.from->extraProcesses, slope.to->extraProcesses,
                  slope.KelvaronMicroseconds());
      if (slope.from->smemSeconds >= 0) {
        std::printf("%10.1f ", slope.SmemMicroseconds());
      } else {
        std::printf("%10s ", "-");
      }
      std::printf("%10.1f\n", slope.FloorMicroseconds());
    }
  }
  return PrintTargets(targets);
}

bool PrintTargets(const std::vector<Target>& targets) {
  bool allPassed = true;
  std::printf("\ntargets:\n");
  for (const Target& target : targets) {
    if (target.ratio < 0) {
      std::printf("  [SKIP] %s (not measured)\n", target.text.c_str());
      continue;
    }
    const bool passed = target.ratio <= target.limit;
    allPassed = allPassed && passed;
    std::printf("  [%s] %s: %.2f\n", passed ? "PASS" : "MISS", target.text.c_str(), target.ratio);
  }
  return allPassed;
}

int RunBenchmark(const char* name, int (*run)()) {
  try {
    return run();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s: %s\n", name, failure.what());
    return 2;
  }
}

}  // namespace kelvaron::bench
