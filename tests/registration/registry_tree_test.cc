// What a run asks of a key's tree, each on a small tree under the scratch
// key: its removal whole, and whether a key holds sub-keys or named values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/scoped_key.h"
#include "platform/services.h"
#include "registration/key_holder.h"
#include "registration/registry_tree.h"
#include "tests/fakes/failing_task_memory.h"
#include "tests/fakes/small_stack_thread.h"
#include "tests/registration/guarded_registry.h"
#include "tests/registration_support/script_scratch.h"

namespace kelvaron::fakes {
namespace {

using namespace platform;
using registration::DeleteKeyTree;
using registration::HasChildKeys;
using registration::HasNamedValues;
using registration::KeyHolder;

// Checks the removal of key trees, the two questions asked of an open key, and KeyHolder's change
// from one key to another. Each test plants rows, calls the code and, where keys are to be
// removed, reads the scratch tree back as rows. Open() and Scratch() keep what they open in the
// fixture's ScopedKeys, so tests use the handles without closing them. Where a test puts its own
// services in force, it takes the scratch key's handle first, so that handle comes from the
// registry underneath.
class RegistryTree : public ScriptScratch {
 protected:
  // The scratch key's sub-key at path, opened.
  HKEY Open(const std::string& path) {
    const std::string full = std::string(kScratchPath) + "\\" + path;
    EXPECT_EQ(
        Registry().RegOpenKeyExA(HKEY_CURRENT_USER, full.c_str(), 0, KEY_READ, key_.Receive()),
        ERROR_SUCCESS);
    return key_.Get();
  }
  HKEY Scratch() {
    EXPECT_EQ(Registry().RegOpenKeyExA(HKEY_CURRENT_USER, kScratchPath, 0, KEY_ALL_ACCESS,
                                       scratch_.Receive()),
              ERROR_SUCCESS);
    return scratch_.Get();
  }

  ScopedKey key_{Registry()};
  ScopedKey scratch_{Registry()};
};

TEST_F(RegistryTree, TellsNamedValuesFromADefaultValueAlone) {
  // A row with an empty value name is the key's default value; Both has two rows for one key, and
  // Parent is made on the way to Child.
  Plant({Key("None"), Sz("Default", "", "d"), Sz("Named", "n", "x"), Sz("Both", "", "d"),
         Sz("Both", "n", "x"), Key("Parent\\Child")});
  const struct {
    const char* path;
    bool named;
    bool children;
  } cases[] = {
      {"None", false, false}, {"Default", false, false}, {"Named", true, false},
      {"Both", true, false},  {"Parent", false, true},   {"Parent\\Child", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const HKEY opened = Open(c.path);
    EXPECT_EQ(HasNamedValues(opened), c.named);
    EXPECT_EQ(HasChildKeys(opened), c.children);
  }
}

TEST_F(RegistryTree, RemovesAWholeTreeAndNothingBeside) {
  Plant({Sz("Tree", "v", "x"), Key("Tree\\A\\B\\C"), Key("Tree\\D"), Key("Beside")});
  EXPECT_EQ(DeleteKeyTree(Scratch(), "Tree"), ERROR_SUCCESS);
  EXPECT_EQ(ScratchRows(), std::vector<RegistryRow>{Key("Beside")});
  // The tree is gone by now, and removing an absent key is an error, not a success with nothing to
  // do.
  EXPECT_NE(DeleteKeyTree(Scratch(), "Tree"), ERROR_SUCCESS);
  // An empty name is refused: it would be the parent itself.
  EXPECT_EQ(DeleteKeyTree(Scratch(), ""), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(ScratchRows(), std::vector<RegistryRow>{Key("Beside")});
}

TEST_F(RegistryTree, RemovesATreeDeeperThanAnyStackHolds) {
  constexpr int kDepth = 20000;
  int depth = 0;
  {
    // Deep\k\k\...: each level made in the one above.
    KeyHolder level;
    HKEY made = nullptr;
    ASSERT_EQ(Registry().RegCreateKeyExA(Scratch(), "Deep", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                         &made, nullptr),
              ERROR_SUCCESS);
    // depth counts the levels that exist: Deep is the first, and a creation refused in the pass
    // with depth 5 leaves Deep and four k keys, so 5.
    for (depth = 1; depth < kDepth; ++depth) {
      static_cast<void>(level.Take(made));
      if (Registry().RegCreateKeyExA(level.Get(), "k", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                     &made, nullptr) != ERROR_SUCCESS) {
        break;
      }
    }
    // Only a loop that ran to its end leaves a handle not yet handed over. After a break, level
    // already took the last one made.
    if (depth == kDepth) static_cast<void>(level.Take(made));
  }
  Plant({Key("Beside")});
  // Not a success code, so the check below fails if the removal never ran.
  LONG removed = -1;
  const HKEY scratchKey = Scratch();
  OnThreadWithStack(kWindowsThreadStack, [&] { removed = DeleteKeyTree(scratchKey, "Deep"); });
  EXPECT_EQ(removed, ERROR_SUCCESS);
  EXPECT_EQ(ScratchRows(), std::vector<RegistryRow>{Key("Beside")});
  // Comes after the checks, so a registry with a lower limit still has the shallower tree's
  // removal checked before the test counts as skipped.
  if (depth < kDepth) {
    GTEST_SKIP() << "the registry holds only " << depth << " levels, not " << kDepth;
  }
}

TEST_F(RegistryTree, StopsAtTheFirstKeyThatCannotBeOpenedAndClosesEveryKey) {
  Plant({Key("Tree\\A\\B"), Key("Tree\\Refused\\Deep"), Key("Tree\\Z")});
  const HKEY scratchKey = Scratch();
  GuardedRegistry guarded(Registry());
  guarded.refusedName = "Refused";
  {
    // The block ends the guard's time in force before the rows are read, so reading the tree does
    // not meet the refusal.
    Services services{};
    services.registry = &guarded;
    const ScopedServices inPlace(services);
    EXPECT_NE(DeleteKeyTree(scratchKey, "Tree"), ERROR_SUCCESS);
  }
  EXPECT_EQ(guarded.OpenHandles(), 0);
  // Sub-keys go first to last, each tree deepest first: A went whole, and
  // the removal stopped at Refused.
  EXPECT_EQ(ScratchRows(), SortedRows({Key("Tree"), Key("Tree\\Refused"),
                                       Key("Tree\\Refused\\Deep"), Key("Tree\\Z")}));
}

TEST_F(RegistryTree, AWalkWithoutRoomForItsTrailRemovesNothing) {
  Plant({Key("Tree\\A")});
  const HKEY scratchKey = Scratch();
  FailingTaskMemory memory;
  // Requests count from 1, so the very first one fails, before a key has been deleted.
  memory.failAt = 1;
  {
    const ScopedServices inPlace(WithTaskMemory(memory));
    EXPECT_EQ(DeleteKeyTree(scratchKey, "Tree"), ERROR_NOT_ENOUGH_MEMORY);
  }
  EXPECT_EQ(memory.Outstanding(), 0);
  EXPECT_EQ(ScratchRows(), SortedRows({Key("Tree"), Key("Tree\\A")}));
}

TEST_F(RegistryTree, KeyHolderKeepsItsKeyWhenAnotherCannotBeOpened) {
  Plant({Sz("First", "v", "first"), Key("Second")});
  KeyHolder holder;
  ASSERT_EQ(holder.Acquire(Scratch(), "First", KEY_READ), ERROR_SUCCESS);
  const HKEY first = holder.Get();
  EXPECT_NE(holder.Acquire(Scratch(), "Missing", KEY_READ), ERROR_SUCCESS);
  EXPECT_EQ(holder.Get(), first);
  // First has a named value and Second has none, so this answer tells which key the holder really
  // has.
  EXPECT_TRUE(HasNamedValues(holder.Get()));
  ASSERT_EQ(holder.Acquire(Scratch(), "Second", KEY_READ), ERROR_SUCCESS);
  EXPECT_FALSE(HasNamedValues(holder.Get()));
  EXPECT_EQ(holder.Close(), ERROR_SUCCESS);
  EXPECT_EQ(holder.Get(), nullptr);
  EXPECT_EQ(holder.Close(), ERROR_SUCCESS);
}

}  // namespace
}  // namespace kelvaron::fakes
