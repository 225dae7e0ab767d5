// Keys that the registry guards: one that opens for reading only, one that
// can be neither opened nor made, one whose handle fails to close. Every key
// that a run opens is closed again, on every path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/automation_results.h"
#include "platform/constants.h"
#include "platform/services.h"
#include "tests/registration/guarded_registry.h"
#include "tests/registration_support/script_scratch.h"

namespace kelvaron::fakes {
namespace {

using namespace platform;

const ScriptCase kCases[] = {
    {"a key open for reading only takes no values, unnoticed",
     {Sz("Locked", "", "old")},
     InScratch("Locked = s 'new' { val V = s 'v' } After"),
     kR,
     S_OK,
     {Key("Locked"), Sz("Locked", "", "old"), Key("After")}},
    {"nor sub-keys: the root block is rolled back",
     {Sz("Locked", "", "old")},
     InScratch("Before Locked { Child }"),
     kR,
     DISP_E_EXCEPTION,
     {Key("Locked"), Sz("Locked", "", "old")}},
    {"its named values stay in unregistration",
     {Sz("Locked", "V", "v"), Key("Locked\\Child")},
     InScratch("Locked { val V = s 'v' Child }"),
     kU,
     S_OK,
     {Key("Locked"), Sz("Locked", "V", "v")}},
    {"a key that can be neither opened nor made",
     {},
     InScratch("Before Refused = s 'x'"),
     kR,
     DISP_E_EXCEPTION,
     {}},
    {"in unregistration it is an absent key",
     {Key("Other")},
     InScratch("Refused { X } Other"),
     kU,
     S_OK,
     {}},
    // The roll-back meets the same close, and stops there.
    {"a key whose close fails, where a made key takes its place",
     {Key("Unclosable")},
     InScratch("Unclosable New"),
     kR,
     DISP_E_EXCEPTION,
     {Key("Unclosable"), Key("New")}},
    {"a key whose close fails before its removal",
     {Key("Unclosable")},
     InScratch("Unclosable"),
     kU,
     DISP_E_EXCEPTION,
     {Key("Unclosable")}},
};

TEST(GuardedKeys, AreHandledAsTheRegistryAllows) {
  for (const ScriptCase& c : kCases) {
    SCOPED_TRACE(c.what);
    ResetScratch();
    Plant(c.before);
    GuardedRegistry guarded(Registry());
    guarded.readOnlyName = "Locked";
    guarded.refusedName = "Refused";
    guarded.unclosableName = "Unclosable";
    {
      Services services{};
      services.registry = &guarded;
      const ScopedServices inPlace(services);
      EXPECT_EQ(RunText(c.script, c.mode), c.result);
    }
    EXPECT_EQ(guarded.OpenHandles(), 0);
    EXPECT_EQ(ScratchRows(), SortedRows(c.after));
  }
  ResetScratch();
}

}  // namespace
}  // namespace kelvaron::fakes
