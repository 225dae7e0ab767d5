/*
 * Checks that the table of system services is complete, that the short accessors lead to the same
 * objects, and that the allocator serves every size it is asked for, zero included.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/constants.h"
#include "platform/services.h"

namespace kelvaron::platform {
namespace {

TEST(SystemServicesTest, EveryServiceIsThereAndInForce) {
  const Services& services = SystemServices();
  ASSERT_NE(services.processes, nullptr);
  ASSERT_NE(services.questions, nullptr);
  ASSERT_NE(services.strings, nullptr);
  ASSERT_NE(services.memory, nullptr);
  ASSERT_NE(services.settings, nullptr);
  // Compares addresses: repeated calls must give the one table, not a copy.
  EXPECT_EQ(&SystemServices(), &services);
  EXPECT_EQ(&Processes(), services.processes);
  EXPECT_EQ(&Questions(), services.questions);
  EXPECT_EQ(&Strings(), services.strings);
  EXPECT_EQ(&Memory(), services.memory);
  EXPECT_EQ(&Settings(), services.settings);
}

TEST(AllocatorTest, GivesAlignedBlocksEvenForNoBytes) {
  for (SIZE_T size : {SIZE_T{0}, SIZE_T{1}, SIZE_T{64}, SIZE_T{4096}}) {
    void* block = Memory().Allocate(size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
    // Writes the whole block, so that a block shorter than asked for can show up under a memory
    // checker.
    std::memset(block, 0, size);
    Memory().Free(block);
  }
}

}  // namespace
}  // namespace kelvaron::platform
