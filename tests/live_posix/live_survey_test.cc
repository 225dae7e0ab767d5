// The survey and the closing of programs against the real processes of this
// machine.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "platform/constants.h"
#include "platform/scoped_handles.h"
#include "survey/programs.h"
#include "tests/support_posix/copied_program.h"
#include "tools/text/text_bridge.h"

namespace kelvaron::live {
namespace {

using namespace platform;

// The index of the record of pid, or -1.
LONG IndexOf(survey::Programs& programs, DWORD pid) {
  LONG count = 0;
  // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value.
  EXPECT_EQ(programs.GetNumberOfItems(&count), S_OK);
  for (LONG index = 0; index < count; ++index) {
    if (programs.ProcessIdAt(index) == pid) return index;
  }
  return -1;
}

std::string NameAt(survey::Programs& programs, LONG index) {
  BSTR name = nullptr;
  if (programs.GetName(index, &name) != S_OK) return "<none>";
  OwnedAutomationString owned(name);
  return tools::FromAutomationString(name, CP_UTF8);
}

TEST(LiveSurvey, ListsItsOwnProcessAndAChildWithItsFiguresThenClosesTheChildSilently) {
  // Short names come whole from the kernel; long ones are completed.
  for (const std::string stem : {"kvlive", "kelvaron-live-long-name-"}) {
    // TerminateProgram goes by name alone, so a unique name keeps other programs out of its reach.
    // The second stem has 24 characters, more than the 15 that Linux keeps as a process's short
    // name.
    const std::string name = UniqueName(stem.c_str());
    SCOPED_TRACE(name);
    CopiedSleeper program(name);
    ChildProcess child = program.Start();
    // Checked before the cast, which would turn -1 into a huge DWORD.
    ASSERT_GT(child.Pid(), 0);
    const auto pid = static_cast<DWORD>(child.Pid());
    survey::Programs programs;
    ASSERT_EQ(programs.Refresh(), S_OK);

    const LONG self = IndexOf(programs, static_cast<DWORD>(getpid()));
    ASSERT_GE(self, 0) << "the surveying process lists itself";
    EXPECT_EQ(NameAt(programs, self), "live_posix_tests");

    const LONG index = IndexOf(programs, pid);
    ASSERT_GE(index, 0);
    EXPECT_EQ(NameAt(programs, index), name);
    LONG used = 0, total = 0;
    ASSERT_EQ(programs.GetItemKelvaron(index, 0, &used), S_OK);
    ASSERT_EQ(programs.GetItemMemAvail(index, 0, &total), S_OK);
    EXPECT_GT(used, 0);
    // Compared unsigned: a total of 3,000,000,000 held in a LONG would read as -1,294,967,296 and
    // fail a signed comparison.
    EXPECT_GE(static_cast<DWORD>(total), static_cast<DWORD>(used));

    OwnedAutomationString phrase(tools::MakeAutomationString("Quiet mode for batch jobs"));
    ASSERT_EQ(programs.SetInteraction(phrase.Get()), S_OK);
    OwnedAutomationString text(tools::MakeAutomationString(name));
    EXPECT_EQ(programs.TerminateProgram(text.Get()), S_OK);
    // The signal shows that the child was ended by force and did not exit by itself.
    EXPECT_EQ(EndingSignal(child), SIGKILL);

    // The indexes found earlier belong to the previous listing, so the child is looked up again by
    // its pid.
    ASSERT_EQ(programs.Refresh(), S_OK);
    EXPECT_EQ(IndexOf(programs, pid), -1);
    EXPECT_EQ(programs.TerminateProgram(text.Get()), E_FAIL) << "nothing of that name is left";
  }
}

TEST(LiveSurvey, AProgramThatEndedSinceTheRefreshIsSkipped) {
  const std::string name = UniqueName("kvgone");
  CopiedSleeper program(name);
  ChildProcess child = program.Start();
  ASSERT_GT(child.Pid(), 0);
  survey::Programs programs;
  ASSERT_EQ(programs.Refresh(), S_OK);
  // The child must end after Refresh, so that its record is still listed. With the one match gone,
  // TerminateProgram closes nothing and returns E_FAIL.
  child.KillAndReap();
  OwnedAutomationString phrase(tools::MakeAutomationString("Quiet mode for batch jobs"));
  ASSERT_EQ(programs.SetInteraction(phrase.Get()), S_OK);
  OwnedAutomationString text(tools::MakeAutomationString(name));
  EXPECT_EQ(programs.TerminateProgram(text.Get()), E_FAIL);
}

}  // namespace
}  // namespace kelvaron::live
