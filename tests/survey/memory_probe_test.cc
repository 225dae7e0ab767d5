#include "survey/memory_probe.h"

#include <gtest/gtest.h>

#include "platform/constants.h"
#include "tests/fakes/fake_world.h"

namespace kelvaron::survey {
namespace {

using fakes::FakeBlock;
using fakes::FakeHeap;
using fakes::FakeProcess;
using platform::LF32_FIXED;
using platform::LF32_FREE;
using platform::LF32_MOVEABLE;

struct Figures {
  DWORD used = 0xDEAD;
  DWORD total = 0xBEEF;
};

Figures MeasureName(const char* name) {
  MemoryProbe probe;
  probe.SetExecutableName(name);
  Figures figures;
  probe.Measure(figures.used, figures.total);
  return figures;
}

class MemoryProbeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_EQ(world.processes.OpenHandles(), 0);
    EXPECT_EQ(world.processes.closedHandles, world.processes.snapshotsTaken);
    EXPECT_EQ(world.processes.badSizes, 0);
  }
  fakes::FakeWorld world;
};

TEST_F(MemoryProbeTest, SumsEveryBlockOfEveryHeapCountingOnlyFreeAsUnused) {
  world.processes.processes = {
      {10, "idle.exe", {{1, {{1000, LF32_FIXED}}}}},
      {20,
       "editor.exe",
       {{1, {{100, LF32_FIXED}, {200, LF32_FREE}, {300, LF32_MOVEABLE}, {7, 0}, {11, 8}}},
        {2, {{4000, LF32_FREE}, {50, LF32_FIXED}}}}},
  };
  const Figures figures = MeasureName("editor.exe");
  EXPECT_EQ(figures.used, 100u + 300 + 7 + 11 + 50);
  EXPECT_EQ(figures.total, 100u + 200 + 300 + 7 + 11 + 4000 + 50);
}

TEST_F(MemoryProbeTest, MatchesNamesWhateverTheirCaseAndTakesTheFirstOfTheName) {
  world.processes.processes = {
      {30, "other.exe", {{1, {{1, LF32_FIXED}}}}},
      {31, "worker.exe", {{1, {{64, LF32_FIXED}, {16, LF32_FREE}}}}},
      {32, "WORKER.EXE", {{1, {{999, LF32_FIXED}}}}},
  };
  for (const char* name : {"worker.exe", "WORKER.EXE", "Worker.Exe"}) {
    const Figures figures = MeasureName(name);
    EXPECT_EQ(figures.used, 64u) << name;
    EXPECT_EQ(figures.total, 80u) << name;
  }
}

TEST_F(MemoryProbeTest, WhatCannotBeReadAddsNothing) {
  FakeHeap unreadable{2, {{500, LF32_FIXED}}, /*firstBlockFails=*/true};
  FakeHeap cutShort{3,
                    {{10, LF32_FIXED}, {20, LF32_FREE}, {40, LF32_FIXED}},
                    false,
                    /*nextFailsAfter=*/1};
  FakeProcess heapsHidden{41, "hidden.exe", {{1, {{5, LF32_FIXED}}}}};
  heapsHidden.heapListReadable = false;
  world.processes.processes = {
      {40, "partial.exe", {{1, {{1, LF32_FIXED}}}, unreadable, cutShort, {4, {{8, LF32_FREE}}}}},
      heapsHidden,
  };
  Figures figures = MeasureName("partial.exe");
  EXPECT_EQ(figures.used, 1u + 10);
  EXPECT_EQ(figures.total, 1u + 10 + 20 + 8);

  figures = MeasureName("hidden.exe");
  EXPECT_EQ(figures.used, 0u);
  EXPECT_EQ(figures.total, 0u);

  figures = MeasureName("absent.exe");
  EXPECT_EQ(figures.used, 0u);
  EXPECT_EQ(figures.total, 0u);
}

TEST_F(MemoryProbeTest, FailedSnapshotsGiveZeroFigures) {
  world.processes.processes = {{50, "app.exe", {{1, {{10, LF32_FIXED}}}}}};
  for (int failing : {1, 2}) {
    world.processes.failingSnapshots = {world.processes.snapshotsTaken + failing};
    const Figures figures = MeasureName("app.exe");
    EXPECT_EQ(figures.used, 0u) << "snapshot " << failing;
    EXPECT_EQ(figures.total, 0u) << "snapshot " << failing;
  }
}

TEST_F(MemoryProbeTest, AllFreeHeapAddsToTotalOnly) {
  world.processes.processes = {{60, "free.exe", {{1, {{100, LF32_FREE}, {28, LF32_FREE}}}}}};
  const Figures figures = MeasureName("free.exe");
  EXPECT_EQ(figures.used, 0u);
  EXPECT_EQ(figures.total, 128u);
}

TEST_F(MemoryProbeTest, TotalsOfFourGibibytesOrMoreStayAtTheLargestFigure) {
  const std::uint64_t huge = sizeof(platform::SIZE_T) > 4 ? 0x1'0000'0000ull : 0xFFFF'0000ull;
  world.processes.processes = {
      {70,
       "big.exe",
       {{1, {{huge, LF32_FIXED}, {0x20000, LF32_FIXED}}}, {2, {{0x8000'0000u, LF32_FREE}}}}},
  };
  const Figures figures = MeasureName("big.exe");
  EXPECT_EQ(figures.total, 0xFFFFFFFFu);
  EXPECT_LE(figures.used, figures.total);
  EXPECT_EQ(figures.used, 0xFFFFFFFFu);
}

TEST_F(MemoryProbeTest, KeepsAtMost511BytesOfTheName) {
  const std::string longName(600, 'a');
  world.processes.processes = {{80, std::string(259, 'a'), {{1, {{3, LF32_FIXED}}}}}};
  EXPECT_EQ(MeasureName(longName.c_str()).total, 0u);
  EXPECT_EQ(MeasureName(std::string(259, 'A').c_str()).total, 3u);
}

}  // namespace
}  // namespace kelvaron::survey
