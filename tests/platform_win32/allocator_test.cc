// The system's own memory on Windows.
#include "platform/allocator.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/services.h"

namespace kelvaron::platform {
namespace {

TEST(Allocator, GivesAlignedWritableBlocksOfEverySize) {
  Allocator& memory = *SystemServices().memory;
  // Zero must give a real block too, and 7 is no multiple of the alignment.
  for (SIZE_T size : {SIZE_T{0}, SIZE_T{1}, SIZE_T{7}, SIZE_T{64}, SIZE_T{1} << 20}) {
    void* const block = memory.Allocate(size);
    ASSERT_NE(block, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
    // Writes each byte asked for, so the block must really be that large.
    std::memset(block, 0xA5, size);
    memory.Free(block);
  }
  // Freeing null must do nothing.
  memory.Free(nullptr);
}

TEST(Allocator, RefusesASizeBeyondTheAddressSpace) {
  // The largest SIZE_T less 64: no address space has room for it, so null is the only proper
  // answer.
  EXPECT_EQ(SystemServices().memory->Allocate(~SIZE_T{0} - 64), nullptr);
}

TEST(Allocator, MakesAndDestroysObjectsInItsBlocks) {
  // The destructor counts through a pointer to a local outside the block, so the count can be read
  // after the object is gone.
  struct Record {
    explicit Record(int* destroyed) : destroyed(destroyed) {}
    ~Record() { ++*destroyed; }
    int* destroyed;
    double figure = 2.5;
  };
  int destroyed = 0;
  Record* const record = MakeObject<Record>(&destroyed);
  ASSERT_NE(record, nullptr);
  // Shows that the constructor ran, not just that memory was given.
  EXPECT_EQ(record->figure, 2.5);
  DestroyObject(record);
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace kelvaron::platform
