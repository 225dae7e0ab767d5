#include <gtest/gtest.h>

#include "survey/figure_units.h"
#include "survey/programs.h"
#include "tests/survey/survey_test_support.h"

namespace kelvaron::survey {
namespace {

using fakes::FakeProcess;
using platform::E_FAIL;
using platform::E_OUTOFMEMORY;
using platform::E_POINTER;
using platform::LF32_FIXED;
using platform::LF32_FREE;
using platform::S_OK;

TEST_F(ProgramsTest, BeforeTheFirstRefreshTheListIsEmpty) {
  EXPECT_EQ(Count(), 0);
  // An arbitrary start value that must still be there after the failed calls.
  LONG figure = 77;
  BSTR name = nullptr;
  // With no records even a negative index fails, although it gives the first record once there is
  // one.
  for (LONG index : {-1, 0, 1}) {
    EXPECT_EQ(programs_.GetItemKelvaron(index, 0, &figure), E_FAIL);
    EXPECT_EQ(programs_.GetItemMemAvail(index, 1, &figure), E_FAIL);
    EXPECT_EQ(programs_.GetName(index, &name), E_FAIL);
  }
  EXPECT_EQ(figure, 77) << "an out-parameter was written on failure";
  EXPECT_EQ(name, nullptr);
  // The queries read the list alone and never take a snapshot of their own.
  EXPECT_EQ(world_.processes.snapshotsTaken, 0);
}

TEST_F(ProgramsTest, RefreshListsEveryProcessInReverseSnapshotOrder) {
  world_.processes.processes = {
      {4, "system", {}},
      {100, "Shell.exe", {{1, {{300, LF32_FIXED}, {100, LF32_FREE}}}}},
      {200, "tool.exe", {{1, {{50, LF32_FIXED}}}}},
  };
  EXPECT_EQ(programs_.Refresh(), S_OK);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(NameAt(0), "tool.exe");
  EXPECT_EQ(NameAt(1), "Shell.exe");
  EXPECT_EQ(NameAt(2), "system");
  EXPECT_EQ(NameAt(-5), "tool.exe") << "a negative index gives the first record";
  // NameAt returns the failure code between angle brackets when the index lies past the end.
  EXPECT_EQ(NameAt(3), "<" + std::to_string(E_FAIL) + ">");

  LONG used = 0, total = 0;
  // GetItemKelvaron gives the used bytes, 300 here. GetItemMemAvail gives used and free together,
  // 300 + 100 = 400, and not the free part.
  EXPECT_EQ(programs_.GetItemKelvaron(1, 0, &used), S_OK);
  EXPECT_EQ(programs_.GetItemMemAvail(1, 0, &total), S_OK);
  EXPECT_EQ(used, 300);
  EXPECT_EQ(total, 400);
  EXPECT_EQ(programs_.GetItemMemAvail(2, 0, &total), S_OK);
  EXPECT_EQ(total, 0) << "a process without heaps is listed with zero figures";
  // One snapshot for the list and one heap snapshot for each listed process
  // (taken even for a process without heaps), each process opened once.
  EXPECT_EQ(world_.processes.snapshotsTaken, 1 + 3);
  EXPECT_EQ(world_.processes.queried, (std::vector<DWORD>{4, 100, 200}));
  // Four snapshots and three process handles were opened, so seven must have been closed.
  EXPECT_EQ(world_.processes.closedHandles, world_.processes.snapshotsTaken + 3);
}

TEST_F(ProgramsTest, ProcessesSharingANameEachGetTheirOwnFigures) {
  world_.processes.processes = {
      {11, "svc.exe", {{1, {{10, LF32_FIXED}}}}},
      {12, "svc.exe", {{1, {{90, LF32_FIXED}, {5, LF32_FREE}}}}},
      {13, "SVC.EXE", {{1, {{40, LF32_FIXED}}}}},
  };
  ASSERT_EQ(programs_.Refresh(), S_OK);
  ASSERT_EQ(Count(), 3);
  // In reverse order of listing, so index 0 is process 13. Figures looked up by name alone would
  // give the three records the same numbers.
  const struct {
    DWORD id;
    LONG used;
    LONG total;
  } expected[] = {{13, 40, 40}, {12, 90, 95}, {11, 10, 10}};
  for (LONG index = 0; index < 3; ++index) {
    LONG used = 0, total = 0;
    ASSERT_EQ(programs_.GetItemKelvaron(index, 0, &used), S_OK);
    ASSERT_EQ(programs_.GetItemMemAvail(index, 0, &total), S_OK);
    EXPECT_EQ(programs_.ProcessIdAt(index), expected[index].id);
    EXPECT_EQ(used, expected[index].used) << "index " << index;
    EXPECT_EQ(total, expected[index].total) << "index " << index;
  }
}

TEST_F(ProgramsTest, AProcessGoneOrReplacedBeforeItsHeapsAreReadIsListedWithZeroFigures) {
  // The fake changes these two after the process list is taken but before their heaps are read, so
  // the name seen in the list no longer has a matching process.
  FakeProcess ended{21, "gone.exe", {{1, {{10, LF32_FIXED}}}}};
  ended.endsAfterListing = true;
  FakeProcess replaced{22, "old.exe", {{1, {{20, LF32_FIXED}}}}};
  replaced.nameAfterListing = "new.exe";
  world_.processes.processes = {ended, replaced, {23, "stays.exe", {{1, {{30, LF32_FIXED}}}}}};
  ASSERT_EQ(programs_.Refresh(), S_OK);
  ASSERT_EQ(Count(), 3);
  // The records stay in the list under the names they had when listed; only their figures are
  // lost.
  EXPECT_EQ(NameAt(2), "gone.exe");
  EXPECT_EQ(NameAt(1), "old.exe");
  const LONG expectedTotals[] = {30, 0, 0};
  for (LONG index = 0; index < 3; ++index) {
    // Starts at -1, so that an expected 0 must really have been written.
    LONG total = -1;
    ASSERT_EQ(programs_.GetItemMemAvail(index, 0, &total), S_OK);
    EXPECT_EQ(total, expectedTotals[index]) << "index " << index;
  }
}

// A walk that was cut short, or a measurement that stopped for a shortage
// that the platform calls this process's own, would give a list with wrong
// figures; a process whose heap list cannot be read for a reason of its own
// is listed with 0 and 0 among the others.
TEST_F(ProgramsTest, OnlyACutWalkOrAShortageOfOurOwnLeavesTheListEmpty) {
  const struct {
    const char* what;
    DWORD listingError;
    DWORD heapSnapshotError;
    bool ownShortage;
    bool listed;
  } cases[] = {
      {"walk cut for want of a descriptor", platform::ERROR_TOO_MANY_OPEN_FILES, 0, true, false},
      {"walk cut by a read fault", platform::ERROR_READ_FAULT, 0, false, false},
      {"no descriptor for our own read", 0, platform::ERROR_TOO_MANY_OPEN_FILES, true, false},
      {"no memory for our own read", 0, platform::ERROR_NOT_ENOUGH_MEMORY, true, false},
      {"its heap list too large to copy", 0, platform::ERROR_NOT_ENOUGH_MEMORY, false, true},
      {"its heaps may not be read", 0, platform::ERROR_ACCESS_DENIED, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeProcess second{32, "second.exe", {{1, {{20, LF32_FIXED}}}}};
    second.listingError = c.listingError;
    second.heapSnapshotError = c.heapSnapshotError;
    world_.processes.processes = {{31, "first.exe", {{1, {{10, LF32_FIXED}}}}},
                                  second,
                                  {33, "third.exe", {{1, {{30, LF32_FIXED}}}}}};
    world_.processes.ownShortages.assign(c.ownShortage ? 1 : 0,
                                         c.listingError | c.heapSnapshotError);
    EXPECT_EQ(programs_.Refresh(), S_OK);
    EXPECT_EQ(world_.processes.OpenHandles(), 0);
    if (!c.listed) {
      EXPECT_EQ(Count(), 0);
      continue;
    }
    ASSERT_EQ(Count(), 3);
    const LONG expectedTotals[] = {30, 0, 10};
    for (LONG index = 0; index < 3; ++index) {
      LONG total = -1;
      ASSERT_EQ(programs_.GetItemMemAvail(index, 0, &total), S_OK);
      EXPECT_EQ(total, expectedTotals[index]) << "index " << index;
    }
  }
}

TEST_F(ProgramsTest, QueriesByIndexKeepTheListsOrderAtEveryLength) {
  // Past the first few hundred records the index grows; every record stays
  // where the links put it.
  for (DWORD count : {1u, 255u, 256u, 257u, 1000u}) {
    world_.processes.processes.clear();
    for (DWORD id = 1; id <= count; ++id) {
      world_.processes.processes.push_back({id, "p" + std::to_string(id) + ".exe", {}});
    }
    ASSERT_EQ(programs_.Refresh(), S_OK);
    ASSERT_EQ(Count(), static_cast<LONG>(count));
    for (LONG index : {LONG{0}, static_cast<LONG>(count / 2), static_cast<LONG>(count - 1)}) {
      // Ids run from 1 to count and the list is reversed, so index i holds id count - i: with 257
      // processes, index 0 gives 257, index 128 gives 129 and index 256 gives 1.
      EXPECT_EQ(programs_.ProcessIdAt(index), count - static_cast<DWORD>(index)) << count;
    }
    EXPECT_EQ(programs_.ProcessIdAt(-1), count);
    // One past the end gives id 0, while a negative index gives the first record.
    EXPECT_EQ(programs_.ProcessIdAt(static_cast<LONG>(count)), 0u);
  }
}

// Flag 1 gives hundredths of a KiB and flag 2 hundredths of a MiB, both rounded down; other flags
// leave the bytes as they are.
struct UnitCase {
  DWORD bytes;
  LONG flags;
  DWORD expected;
};

TEST(FigureUnits, ExactQuotientsForEveryFigure) {
  // For example, 1536 * 100 / 1024 is 150, and 1023 * 100 / 1024 is 99.9, which becomes 99. For
  // 0xFFFFFFFF the product with 100 no longer fits 32 bits, so these cases fail if the
  // multiplication is done in a DWORD.
  const UnitCase cases[] = {
      {1536, 1, 150},           {1023, 1, 99},
      {1048576, 2, 100},        {100000000, 1, 9765625},
      {100000000, 2, 9536},     {0xFFFFFFFFu, 1, 419430399},
      {0xFFFFFFFFu, 2, 409599}, {0xFFFFFFFFu, 0, 0xFFFFFFFFu},
      {12345, 0, 12345},        {12345, 3, 12345},
      {12345, -1, 12345},       {0, 1, 0},
      {1048575, 2, 99},         {10, 1, 0},
  };
  for (const UnitCase& c : cases) {
    EXPECT_EQ(FigureInUnit(c.bytes, c.flags), c.expected) << c.bytes << " flags " << c.flags;
  }
}

TEST_F(ProgramsTest, QueriesDeliverTheFigureInTheSelectedUnit) {
  world_.processes.processes = {
      {7, "big.exe", {{1, {{100000000, LF32_FIXED}, {1536, LF32_FREE}}}}}};
  ASSERT_EQ(programs_.Refresh(), S_OK);
  LONG value = 0;
  ASSERT_EQ(programs_.GetItemKelvaron(0, 1, &value), S_OK);
  EXPECT_EQ(value, 9765625);
  ASSERT_EQ(programs_.GetItemMemAvail(0, 2, &value), S_OK);
  // The total of 100001536 bytes is 9536.9 hundredths of a MiB, rounded down.
  EXPECT_EQ(value, 9536);
  ASSERT_EQ(programs_.GetItemMemAvail(0, 3, &value), S_OK);
  EXPECT_EQ(value, 100001536);
}

TEST_F(ProgramsTest, TheSecondRefreshReplacesTheWholeList) {
  world_.processes.processes = {{1, "a.exe", {}}, {2, "b.exe", {}}, {3, "c.exe", {}}};
  ASSERT_EQ(programs_.Refresh(), S_OK);
  ASSERT_EQ(Count(), 3);
  world_.processes.processes = {{9, "z.exe", {}}};
  ASSERT_EQ(programs_.Refresh(), S_OK);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(NameAt(0), "z.exe");
  // A snapshot that fails leaves the list empty, and Refresh still succeeds.
  world_.processes.failingSnapshots = {world_.processes.snapshotsTaken + 1};
  EXPECT_EQ(programs_.Refresh(), S_OK);
  EXPECT_EQ(Count(), 0);
}

TEST_F(ProgramsTest, NamesKeepTheirCaseAndPassThroughTheAnsiCodePage) {
  world_.processes.processes = {{5, "MixedCase.EXE", {}}};
  ASSERT_EQ(programs_.Refresh(), S_OK);
  EXPECT_EQ(NameAt(0), "MixedCase.EXE");
}

TEST_F(ProgramsTest, OutPointersThatAreNoneGiveEPointer) {
  world_.processes.processes = {{5, "a.exe", {}}};
  ASSERT_EQ(programs_.Refresh(), S_OK);
  // Index 0 is valid throughout, so E_POINTER can come only from the null pointer and not from the
  // index.
  EXPECT_EQ(programs_.GetNumberOfItems(nullptr), E_POINTER);
  EXPECT_EQ(programs_.GetItemKelvaron(0, 0, nullptr), E_POINTER);
  EXPECT_EQ(programs_.GetItemMemAvail(0, 0, nullptr), E_POINTER);
  EXPECT_EQ(programs_.GetName(0, nullptr), E_POINTER);
  EXPECT_EQ(programs_.GetItemProcessId(0, nullptr), E_POINTER);
  EXPECT_EQ(programs_.GetItemUsedBytes(0, nullptr), E_POINTER);
  EXPECT_EQ(programs_.GetItemTotalBytes(0, nullptr), E_POINTER);
}

TEST_F(ProgramsTest, ProcessIdsAndExactFiguresAboveFourGibibytesByIndex) {
  // Blocks of 3 GiB fit a 32-bit SIZE_T; their sums do not fit a DWORD.
  constexpr std::uint64_t kThreeGiB = 0xC000'0000u;
  world_.processes.processes = {
      {41, "small.exe", {{1, {{300, LF32_FIXED}, {100, LF32_FREE}}}}},
      {42,
       "huge.exe",
       {{1, {{kThreeGiB, LF32_FIXED}, {kThreeGiB, LF32_FIXED}, {kThreeGiB, LF32_FREE}}},
        {2, {{5, LF32_FIXED}}}}},
  };
  ASSERT_EQ(programs_.Refresh(), S_OK);
  ASSERT_EQ(Count(), 2);
  // For failing indexes the expected values are the -7 that the variables start with, which shows
  // that the outputs stay untouched. The sums lie far below 2 to the power of 53, so a double
  // holds them exactly and they can be compared for equality.
  const struct {
    LONG index;
    HRESULT hr;
    LONG id;
    double used;
    double total;
  } cases[] = {
      {0, S_OK, 42, 2 * kThreeGiB + 5, 3 * kThreeGiB + 5},
      {1, S_OK, 41, 300, 400},
      {-3, S_OK, 42, 2 * kThreeGiB + 5, 3 * kThreeGiB + 5},
      {2, E_FAIL, -7, -7, -7},
      {LONG{0x7FFFFFFF}, E_FAIL, -7, -7, -7},
  };
  for (const auto& c : cases) {
    LONG id = -7;
    double used = -7;
    double total = -7;
    EXPECT_EQ(programs_.GetItemProcessId(c.index, &id), c.hr) << c.index;
    EXPECT_EQ(programs_.GetItemUsedBytes(c.index, &used), c.hr) << c.index;
    EXPECT_EQ(programs_.GetItemTotalBytes(c.index, &total), c.hr) << c.index;
    EXPECT_EQ(id, c.id) << c.index;
    EXPECT_EQ(used, c.used) << c.index;
    EXPECT_EQ(total, c.total) << c.index;
  }
  // The 32-bit queries see the figure saturated, then in the unit asked for.
  LONG figure = 0;
  ASSERT_EQ(programs_.GetItemKelvaron(0, 0, &figure), S_OK);
  // The LONG carries the bits of the saturated DWORD and would read as -1, hence the cast before
  // comparing.
  EXPECT_EQ(static_cast<DWORD>(figure), 0xFFFFFFFFu);
  ASSERT_EQ(programs_.GetItemMemAvail(0, 2, &figure), S_OK);
  // The sum is cut to 0xFFFFFFFF before the division, which gives 409599; dividing the true 9 GiB
  // would give 921600.
  EXPECT_EQ(figure, 409599);
  ASSERT_EQ(programs_.GetItemMemAvail(1, 0, &figure), S_OK);
  EXPECT_EQ(figure, 400);
}

TEST_F(ProgramsTest, AStringThatCannotBeMadeGivesOutOfMemoryAndLeavesNameAlone) {
  world_.processes.processes = {{5, "a.exe", {}}};
  ASSERT_EQ(programs_.Refresh(), S_OK);
  world_.strings.failAllocations = true;
  // A marker that is only compared and never followed as a pointer.
  BSTR name = reinterpret_cast<BSTR>(0x1234);
  EXPECT_EQ(programs_.GetName(0, &name), E_OUTOFMEMORY);
  EXPECT_EQ(name, reinterpret_cast<BSTR>(0x1234));
}

TEST_F(ProgramsTest, ARecordThatCannotBeAllocatedEndsTheSurveyWithAnEmptyList) {
  world_.processes.processes = {{1, "a.exe", {}}, {2, "b.exe", {}}, {3, "c.exe", {}}};
  // The index's allocation and each record's.
  for (int failing = 1; failing <= 4; ++failing) {
    // The fake's counter keeps rising from one Refresh to the next, so the failing allocation is
    // set relative to it: 1 is the index, and 2 to 4 are the three records.
    world_.memory.failAt = world_.memory.allocations + failing;
    EXPECT_EQ(programs_.Refresh(), E_OUTOFMEMORY) << "allocation " << failing;
    EXPECT_EQ(Count(), 0);
    // Records made before the failure, and the index, must have been freed again.
    EXPECT_EQ(world_.memory.Outstanding(), 0);
    EXPECT_EQ(world_.processes.OpenHandles(), 0);
  }
  // Zero turns the injected failure off, and the same object must then survey normally.
  world_.memory.failAt = 0;
  EXPECT_EQ(programs_.Refresh(), S_OK);
  EXPECT_EQ(Count(), 3);
}

}  // namespace
}  // namespace kelvaron::survey
