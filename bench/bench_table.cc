/*
 * Prints one row per level, turning seconds into milliseconds and ratios, then judges the targets.
 * A negative time or ratio means not measured and prints as a dash or SKIP.
 */
#include "bench/bench_table.h"

#include <cstdio>

namespace kelvaron::bench {

bool PrintReport(const std::vector<LevelResult>& levels, const std::vector<Target>& targets,
                 int runs) {
  std::printf("\nmedians of %d runs, taking turns:\n", runs);
  std::printf("%8s %9s %13s %9s %9s %9s %9s %13s\n", "extra", "listed", "kelvaron ms", "smem ms",
              "floor ms", "k/smem", "k/floor", "ms/program");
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
    // Stricter than the test above: a time of exactly 0 can be printed but not divided by.
    if (level.smemSeconds > 0) {
      std::printf("%9.2f ", level.kelvaronSeconds / level.smemSeconds);
    } else {
      std::printf("%9s ", "-");
    }
    std::printf("%9.2f %13.3f\n", level.kelvaronSeconds / level.floorSeconds,
                level.MillisecondsPerProgram());
  }
  bool allPassed = true;
  std::printf("\ntargets:\n");
  for (const Target& target : targets) {
    // A skipped target leaves the verdict alone, so a list of skipped targets still gives true.
    if (target.ratio < 0) {
      std::printf("  [SKIP] %s (not measured)\n", target.text.c_str());
      continue;
    }
    // The limit itself passes: a ratio of 1.00 against a limit of 1.00 is PASS.
    const bool passed = target.ratio <= target.limit;
    allPassed = allPassed && passed;
    std::printf("  [%s] %s: %.2f\n", passed ? "PASS" : "MISS", target.text.c_str(), target.ratio);
  }
  return allPassed;
}

}  // namespace kelvaron::bench
