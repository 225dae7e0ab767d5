#include "bench/bench_table.h"

#include <cstdio>

namespace kelvaron::bench {
namespace {

// A duration in the unit that suits it, in a field of 10.
std::string Duration(double seconds) {
  char text[32];
  if (seconds < 0) {
    std::snprintf(text, sizeof text, "%10s", "n/a");
  } else if (seconds < 1e-3) {
    std::snprintf(text, sizeof text, "%7.1f us", seconds * 1e6);
  } else if (seconds < 1.0) {
    std::snprintf(text, sizeof text, "%7.2f ms", seconds * 1e3);
  } else {
    std::snprintf(text, sizeof text, "%7.3f s ", seconds);
  }
  return text;
}

std::string Ratio(double numerator, double denominator) {
  char text[32];
  if (numerator < 0 || denominator <= 0) {
    std::snprintf(text, sizeof text, "%8s", "n/a");
  } else {
    std::snprintf(text, sizeof text, "%6.2f x", numerator / denominator);
  }
  return text;
}

}  // namespace

bool PrintReport(const std::vector<LevelResult>& levels, const std::vector<Target>& targets,
                 int refreshRuns, int smemRuns, int snapshotRuns) {
  std::printf("\nMedians of %d Refresh, %d smem and %d snapshot runs, all in this one run.\n\n",
              refreshRuns, smemRuns, snapshotRuns);
  std::printf("%-6s %-8s | %-10s %-10s %-12s | %-5s %-10s %-10s %-10s %-11s\n", "extra", "programs",
              "Refresh", "smem", "Refresh/smem", "names", "probe", "bare floor", "probe held",
              "probe/floor");
  for (const LevelResult& level : levels) {
    std::printf("%-6d %-8ld | %s %s %-12s | %-5ld %s %s %s %-11s\n", level.extraProcesses,
                level.programsFound, Duration(level.refreshSeconds).c_str(),
                Duration(level.smemSeconds).c_str(),
                Ratio(level.refreshSeconds, level.smemSeconds).c_str(), level.namesInProbe,
                Duration(level.probeSeconds).c_str(), Duration(level.floorSeconds).c_str(),
                Duration(level.heldProbeSeconds).c_str(),
                Ratio(level.probeSeconds, level.floorSeconds).c_str());
  }
  std::printf("\n  extra:      idle processes added to this machine's own\n");
  std::printf("  programs:   what Refresh found (each probed with a fresh snapshot)\n");
  std::printf("  probe:      one fresh snapshot walked to the end through Process32Next\n");
  std::printf("  bare floor: a bare C loop reading each /proc/PID/comm once\n");
  std::printf("  probe held: the probe while another snapshot is open, as in a survey\n");
  std::printf("\nTargets\n");
  bool allPassed = true;
  for (const Target& target : targets) {
    bool passed = target.ratio >= 0 && target.ratio <= target.limit;
    allPassed = allPassed && passed;
    std::printf("  %-72s %6.2f x  %s\n", target.text.c_str(), target.ratio,
                passed ? "PASS" : "MISS");
  }
  return allPassed;
}

}  // namespace kelvaron::bench
