// The survey and the closing of programs against the real processes of the
// Wine prefix.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/scoped_handles.h"
#include "platform/services.h"
#include "survey/pass_phrase.h"
#include "survey/programs.h"
#include "tests/platform_win32/sleeper_process.h"
#include "tools/text/text_bridge.h"

namespace kelvaron::platform::testing {
namespace {

// What the survey says of one process. The index stays -1 when the process is not listed, and the
// tests look at its sign to tell the two apart.
struct Listed {
  LONG index = -1;
  std::string name;
  LONG used = 0;
  LONG total = 0;
};

// Goes through the list by index and compares process ids, so it sees the processes of the last
// Refresh, not those running now. Failed calls are reported as test failures, but the walk goes
// on.
Listed FindProcess(survey::Programs& programs, ::DWORD pid) {
  LONG count = 0;
  EXPECT_EQ(programs.GetNumberOfItems(&count), S_OK);
  Listed listed;
  for (LONG index = 0; index < count; ++index) {
    if (programs.ProcessIdAt(index) != pid) continue;
    listed.index = index;
    BSTR name = nullptr;
    EXPECT_EQ(programs.GetName(index, &name), S_OK);
    // Takes over the string for the rest of this pass, so the conversion below must come before
    // the end of the block.
    OwnedAutomationString owned(name);
    listed.name = tools::FromAutomationString(name, CP_ACP);
    EXPECT_EQ(programs.GetItemKelvaron(index, 0, &listed.used), S_OK);
    EXPECT_EQ(programs.GetItemMemAvail(index, 0, &listed.total), S_OK);
  }
  return listed;
}

bool Lists(survey::Programs& programs, const char* name) {
  LONG count = 0;
  EXPECT_EQ(programs.GetNumberOfItems(&count), S_OK);
  for (LONG index = 0; index < count; ++index) {
    BSTR text = nullptr;
    // An entry whose name cannot be had is passed over and does not fail the test.
    if (programs.GetName(index, &text) != S_OK) continue;
    OwnedAutomationString owned(text);
    // Compared without regard to case, as program names are on Windows.
    if (::lstrcmpiA(tools::FromAutomationString(text, CP_ACP).c_str(), name) == 0) return true;
  }
  return false;
}

TEST(LiveSurvey, ListsItselfAndTheSystemsProcesses) {
  survey::Programs programs;
  ASSERT_EQ(programs.Refresh(), S_OK);
  const Listed self = FindProcess(programs, ::GetCurrentProcessId());
  ASSERT_GE(self.index, 0);
  EXPECT_EQ(self.name, "platform_win32_tests.exe");
  // Wine cannot walk heaps: the figures are then 0, as for any process
  // whose heaps may not be read.
  EXPECT_LE(static_cast<::DWORD>(self.used), static_cast<::DWORD>(self.total));
  EXPECT_TRUE(Lists(programs, "services.exe"));
}

TEST(LiveSurvey, ClosesASpawnedProgramInSilentModeWithExitCodeZero) {
  SleeperProcess sleeper;
  ASSERT_TRUE(sleeper.Started());
  survey::Programs programs;
  ASSERT_EQ(programs.Refresh(), S_OK);
  const Listed listed = FindProcess(programs, sleeper.Id());
  ASSERT_GE(listed.index, 0);
  EXPECT_EQ(listed.name, "kelvaron_sleeper.exe");

  // The phrase is set before the program is ended, so that no question is put. Without it the box,
  // which cannot be shown here, would count as No and the sleeper would go on running.
  OwnedAutomationString phrase(tools::MakeAutomationString("Quiet mode for batch jobs"));
  ASSERT_EQ(programs.SetInteraction(phrase.Get()), S_OK);
  // In capitals, while the list shows the name in small letters: the match must ignore case.
  OwnedAutomationString name(tools::MakeAutomationString("KELVARON_SLEEPER.EXE"));
  EXPECT_EQ(programs.TerminateProgram(name.Get()), S_OK);
  // A process ends some time after the call that ends it, so the test waits up to ten seconds.
  // Before that the exit code would read as STILL_ACTIVE.
  ASSERT_EQ(::WaitForSingleObject(sleeper.Handle(), 10000), WAIT_OBJECT_0);
  ::DWORD exitCode = 1;
  ASSERT_TRUE(::GetExitCodeProcess(sleeper.Handle(), &exitCode));
  EXPECT_EQ(exitCode, 0u);

  // Gone: the list still shows it until the next Refresh, but it cannot be
  // opened any more.
  EXPECT_EQ(programs.TerminateProgram(name.Get()), E_FAIL);
  ASSERT_EQ(programs.Refresh(), S_OK);
  // The new list no longer has the process, so the index keeps its initial -1.
  EXPECT_LT(FindProcess(programs, sleeper.Id()).index, 0);
}

TEST(LiveSurvey, WithoutADisplayTheBoxCountsAsNo) {
  SleeperProcess sleeper;
  ASSERT_TRUE(sleeper.Started());
  survey::Programs programs;
  ASSERT_EQ(programs.Refresh(), S_OK);
  OwnedAutomationString name(tools::MakeAutomationString("kelvaron_sleeper.exe"));
  EXPECT_EQ(programs.TerminateProgram(name.Get()), S_OK) << "a No counts as handled";
  // A wait of 0 ms only asks for the present state: WAIT_TIMEOUT means that the process has not
  // ended. S_OK above does not tell this, since it comes back for a No as well as for a closed
  // program.
  EXPECT_EQ(::WaitForSingleObject(sleeper.Handle(), 0), static_cast<::DWORD>(WAIT_TIMEOUT))
      << "the program keeps running";
}

// The setting under HKEY_LOCAL_MACHINE, written as `kelvaron pass-phrase set`
// writes it, replaces the shipped phrase; the earlier value comes back after.
TEST(LiveSurvey, AConfiguredPassPhraseInTheRegistryReplacesTheShippedOne) {
  char saved[survey::kPassPhraseSettingSize] = "";
  // Read before the test writes its own setting, as the write replaces the value.
  const SettingState before = Settings().ReadPassPhraseSetting(saved, sizeof saved);
  char setting[survey::kPassPhraseSettingSize];
  // The phrase is not stored as it stands: this call turns it into the text of the setting first.
  ASSERT_TRUE(survey::MakePassPhraseSetting("Night shift only", 1000, setting, sizeof setting));
  ASSERT_EQ(Settings().WritePassPhraseSetting(setting), S_OK);

  SleeperProcess sleeper;
  ASSERT_TRUE(sleeper.Started());
  survey::Programs programs;
  ASSERT_EQ(programs.Refresh(), S_OK);
  OwnedAutomationString name(tools::MakeAutomationString("kelvaron_sleeper.exe"));
  OwnedAutomationString shipped(tools::MakeAutomationString("Quiet mode for batch jobs"));
  ASSERT_EQ(programs.SetInteraction(shipped.Get()), S_OK);
  // SetInteraction takes the shipped phrase with S_OK and this call gives S_OK too, so only the
  // wait below shows that the question was still put and counted as No.
  EXPECT_EQ(programs.TerminateProgram(name.Get()), S_OK);
  EXPECT_EQ(::WaitForSingleObject(sleeper.Handle(), 0), static_cast<::DWORD>(WAIT_TIMEOUT))
      << "the shipped phrase no longer silences";
  // The same Programs object and the same list serve again: the phrase alone is changed, so it
  // alone accounts for the sleeper ending now.
  OwnedAutomationString configured(tools::MakeAutomationString("Night shift only"));
  ASSERT_EQ(programs.SetInteraction(configured.Get()), S_OK);
  EXPECT_EQ(programs.TerminateProgram(name.Get()), S_OK);
  EXPECT_EQ(::WaitForSingleObject(sleeper.Handle(), 10000), WAIT_OBJECT_0);

  if (before == SettingState::kPresent) {
    EXPECT_EQ(Settings().WritePassPhraseSetting(saved), S_OK);
  } else {
    // With no earlier value to put back, the setting is removed, so that the test's phrase does
    // not stay in force.
    EXPECT_EQ(Settings().RemovePassPhraseSetting(), S_OK);
  }
}

}  // namespace
}  // namespace kelvaron::platform::testing
