#include "survey/memory_probe.h"

#include <gtest/gtest.h>

#include "platform/constants.h"
#include "tests/fakes/fake_world.h"

namespace kelvaron::survey {
namespace {

using fakes::FakeHeap;
using fakes::FakeProcess;
using platform::LF32_FIXED;
using platform::LF32_FREE;
using platform::LF32_MOVEABLE;

// The figures start away from zero, so a test that expects 0 passes only if Measure has written
// it.
struct Figures {
  std::uint64_t used = 0xDEAD;
  std::uint64_t total = 0xBEEF;
  bool measured = false;
};

// A new probe serves each call, so nothing can carry over from one measurement to the next.
Figures MeasureProcess(DWORD id, const char* name) {
  MemoryProbe probe;
  Figures figures;
  figures.measured = probe.Measure(id, name, figures.used, figures.total);
  return figures;
}

class MemoryProbeTest : public ::testing::Test {
 protected:
  // Runs after each test, so the error paths must close their handles as well.
  void TearDown() override {
    EXPECT_EQ(world_.processes.OpenHandles(), 0);
    EXPECT_EQ(world_.processes.badSizes, 0);
  }
  fakes::FakeWorld world_;
};

// Only LF32_FREE keeps a block out of used; the blocks with flags 0 and 8 count as used too. That
// gives 468 used of 4668 in total, and the 1000 bytes of idle.exe must not appear.
TEST_F(MemoryProbeTest, SumsEveryBlockOfEveryHeapCountingOnlyFreeAsUnused) {
  world_.processes.processes = {
      {10, "idle.exe", {{1, {{1000, LF32_FIXED}}}}},
      {20,
       "editor.exe",
       {{1, {{100, LF32_FIXED}, {200, LF32_FREE}, {300, LF32_MOVEABLE}, {7, 0}, {11, 8}}},
        {2, {{4000, LF32_FREE}, {50, LF32_FIXED}}}}},
  };
  const Figures figures = MeasureProcess(20, "editor.exe");
  EXPECT_TRUE(figures.measured);
  EXPECT_EQ(figures.used, 100u + 300 + 7 + 11 + 50);
  EXPECT_EQ(figures.total, 100u + 200 + 300 + 7 + 11 + 4000 + 50);
  EXPECT_EQ(world_.processes.snapshotsTaken, 1) << "one heap snapshot, no process snapshot";
}

TEST_F(MemoryProbeTest, EachProcessOfOneNameIsMeasuredByItsOwnId) {
  world_.processes.processes = {
      {30, "other.exe", {{1, {{1, LF32_FIXED}}}}},
      {31, "worker.exe", {{1, {{64, LF32_FIXED}, {16, LF32_FREE}}}}},
      {32, "WORKER.EXE", {{1, {{999, LF32_FIXED}}}}},
  };
  const struct {
    DWORD id;
    const char* name;
    DWORD used;
    DWORD total;
  } cases[] = {
      {31, "worker.exe", 64, 80}, {32, "worker.exe", 999, 999}, {31, "Worker.Exe", 64, 80}};
  for (const auto& c : cases) {
    const Figures figures = MeasureProcess(c.id, c.name);
    EXPECT_TRUE(figures.measured);
    EXPECT_EQ(figures.used, c.used) << c.id << " " << c.name;
    EXPECT_EQ(figures.total, c.total) << c.id << " " << c.name;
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
  FakeProcess closed{42, "closed.exe", {{1, {{5, LF32_FIXED}}}}};
  closed.openable = false;
  FakeProcess brief{44, "brief.exe", {{1, {{5, LF32_FIXED}}}}};
  brief.endsDuringHeapWalk = true;
  world_.processes.processes = {
      {40, "partial.exe", {{1, {{1, LF32_FIXED}}}, unreadable, cutShort, {4, {{8, LF32_FREE}}}}},
      heapsHidden,
      closed,
      {43, "renamed.exe", {{1, {{5, LF32_FIXED}}}}},
      brief,
  };
  Figures figures = MeasureProcess(40, "partial.exe");
  EXPECT_TRUE(figures.measured);
  EXPECT_EQ(figures.used, 1u + 10);
  EXPECT_EQ(figures.total, 1u + 10 + 20 + 8);

  // Heaps that may not be read, a process that cannot be opened, one that has
  // ended, an id that a process of another name now bears, and a process
  // that ended while its heaps were walked (where its id may have passed to
  // another, what was read need not be its own).
  const struct {
    DWORD id;
    const char* name;
  } zero[] = {{41, "hidden.exe"},
              {42, "closed.exe"},
              {99, "absent.exe"},
              {43, "listed.exe"},
              {44, "brief.exe"}};
  for (const auto& c : zero) {
    figures = MeasureProcess(c.id, c.name);
    EXPECT_TRUE(figures.measured) << c.name;
    EXPECT_EQ(figures.used, 0u) << c.name;
    EXPECT_EQ(figures.total, 0u) << c.name;
  }
}

// Whether a failure is this process's own shortage is the platform's word:
// the same error may be either (no memory for our own read of /proc on
// Linux; a heap list too large to copy on Windows).
TEST_F(MemoryProbeTest, OnlyAShortageThatThePlatformCallsOurOwnFailsTheMeasurement) {
  const struct {
    DWORD error;
    bool ownShortage;
    bool measured;
  } cases[] = {
      {platform::ERROR_ACCESS_DENIED, false, true},
      {platform::ERROR_INVALID_PARAMETER, false, true},
      {platform::ERROR_NOT_ENOUGH_MEMORY, false, true},
      {platform::ERROR_COMMITMENT_LIMIT, false, true},
      {platform::ERROR_NOT_ENOUGH_MEMORY, true, false},
      {platform::ERROR_TOO_MANY_OPEN_FILES, true, false},
      {platform::ERROR_NO_SYSTEM_RESOURCES, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "error " << c.error << ", own " << c.ownShortage);
    FakeProcess process{50, "app.exe", {{1, {{10, LF32_FIXED}}}}};
    process.heapSnapshotError = c.error;
    world_.processes.processes = {process};
    world_.processes.ownShortages.assign(c.ownShortage ? 1 : 0, c.error);
    const Figures figures = MeasureProcess(50, "app.exe");
    EXPECT_EQ(figures.measured, c.measured);
    EXPECT_EQ(figures.used, 0u);
    EXPECT_EQ(figures.total, 0u);
  }
}

TEST_F(MemoryProbeTest, AllFreeHeapAddsToTotalOnly) {
  world_.processes.processes = {{60, "free.exe", {{1, {{100, LF32_FREE}, {28, LF32_FREE}}}}}};
  const Figures figures = MeasureProcess(60, "free.exe");
  EXPECT_EQ(figures.used, 0u);
  EXPECT_EQ(figures.total, 128u);
}

TEST_F(MemoryProbeTest, TotalsOfFourGibibytesOrMoreAreExact) {
  // A single block must fit SIZE_T, so a 32-bit build uses one just under 4 GiB. Adding 0x20000
  // then gives 0x100010000, which already passes 32 bits; a 64-bit build starts at 4 GiB itself.
  const std::uint64_t huge = sizeof(platform::SIZE_T) > 4 ? 0x1'0000'0000ull : 0xFFFF'0000ull;
  world_.processes.processes = {
      {70,
       "big.exe",
       {{1, {{huge, LF32_FIXED}, {0x20000, LF32_FIXED}}}, {2, {{0x8000'0000u, LF32_FREE}}}}},
  };
  const Figures figures = MeasureProcess(70, "big.exe");
  EXPECT_EQ(figures.total, huge + 0x20000 + 0x8000'0000u);
  EXPECT_EQ(figures.used, huge + 0x20000);
}

}  // namespace
}  // namespace kelvaron::survey
