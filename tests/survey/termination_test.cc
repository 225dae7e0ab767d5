#include <gtest/gtest.h>

#include "survey/pass_phrase.h"
#include "survey/programs.h"
#include "survey/warning_text.h"
#include "tests/survey/survey_test_support.h"

namespace kelvaron::survey {
namespace {

using fakes::TestBstr;
using platform::E_FAIL;
using platform::E_OUTOFMEMORY;
using platform::IDNO;
using platform::IDYES;
using platform::PROCESS_QUERY_LIMITED_INFORMATION;
using platform::PROCESS_TERMINATE;
using platform::S_OK;

std::string WarningFor(const std::string& name) {
  return "A script or program has requested closing of an application.\r\n"
         "This should only be used when a program\r\n"
         "cannot be closed normally.\r\n"
         "PROGRAM:\r\n\"" +
         name + "\"\r\n";
}

class TerminationTest : public ProgramsTest {
 protected:
  // The table must be in place before Refresh, since later calls match names against the stored
  // list. A failed ASSERT_EQ leaves only this helper; the calling test goes on.
  void List(std::vector<fakes::FakeProcess> processes) {
    world_.processes.processes = std::move(processes);
    ASSERT_EQ(programs_.Refresh(), S_OK);
  }
  HRESULT Terminate(std::u16string name) {
    TestBstr text(std::move(name));
    return programs_.TerminateProgram(text.Get());
  }
  void Silence() {
    TestBstr phrase(u"Quiet mode for batch jobs");
    ASSERT_EQ(programs_.SetInteraction(phrase.Get()), S_OK);
  }
};

// With the first allocation set to fail, a conversion of the name would show as E_OUTOFMEMORY.
// E_FAIL and an allocation count of 0 show that the empty list is noticed first, which is also why
// a null name does no harm here.
TEST_F(TerminationTest, AnEmptyListFailsAtOnceWithoutLookingAtTheName) {
  world_.memory.failAt = 1;  // a conversion of the name would fail
  EXPECT_EQ(programs_.TerminateProgram(nullptr), E_FAIL);
  EXPECT_EQ(Terminate(u"anything.exe"), E_FAIL);
  EXPECT_EQ(world_.memory.allocations, 0);
  EXPECT_TRUE(world_.questions.shown.empty());
  EXPECT_TRUE(world_.processes.opened.empty());
}

TEST_F(TerminationTest, EachMatchingProgramGetsItsOwnBoxInListOrder) {
  List({{21, "Notepad.exe", {}}, {22, "calc.exe", {}}, {23, "NOTEPAD.EXE", {}}});
  // Answers are used up in box order, and the list runs 23, 22, 21. So the yes goes to 23 and the
  // no to 21, while 22 does not match and takes no answer.
  world_.questions.answers = {IDYES, IDNO};
  EXPECT_EQ(Terminate(u"notepad.exe"), S_OK);
  ASSERT_EQ(world_.questions.shown.size(), 2u);
  // List order is the reverse of the snapshot's; the box shows the listed
  // name with the snapshot's case, not the caller's text.
  EXPECT_EQ(world_.questions.shown[0].text, WarningFor("NOTEPAD.EXE"));
  EXPECT_EQ(world_.questions.shown[1].text, WarningFor("Notepad.exe"));
  for (const auto& question : world_.questions.shown) {
    EXPECT_EQ(question.caption, "WARNING");
    EXPECT_EQ(question.type, 0x34u);
    EXPECT_FALSE(question.hasOwner);
  }
  EXPECT_EQ(world_.processes.terminated, std::vector<DWORD>{23});
  EXPECT_NE(world_.processes.Find(21), nullptr) << "declined program keeps running";
  EXPECT_EQ(Count(), 3) << "the list is not changed until the next Refresh";
}

TEST_F(TerminationTest, ResultRules) {
  struct Case {
    const char* what;
    bool openable;
    bool terminable;
    int answer;
    bool silent;
    HRESULT expected;
    bool ended;
    // Ended already but not yet collected: it opens, and ending it again
    // would succeed, as for a zombie on Linux.
    bool zombie = false;
  };
  const Case cases[] = {
      {"answered yes", true, true, IDYES, false, S_OK, true},
      {"answered no", true, true, IDNO, false, S_OK, false},
      {"box failed to appear", true, true, 0, false, S_OK, false},
      {"cannot be opened", false, true, IDYES, false, E_FAIL, false},
      {"termination fails", true, false, IDYES, false, E_FAIL, false},
      {"silent", true, true, IDNO, true, S_OK, true},
      {"silent, termination fails", true, false, IDNO, true, E_FAIL, false},
      {"ended, not collected", true, true, IDYES, false, E_FAIL, false, true},
      {"silent, ended, not collected", true, true, IDNO, true, E_FAIL, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fakes::FakeProcess process{31, "victim.exe", {}};
    process.openable = c.openable;
    process.terminable = c.terminable;
    process.ended = c.zombie;
    List({process, {32, "bystander.exe", {}}});
    world_.questions = {};
    world_.questions.answers = {c.answer};
    world_.processes.terminated.clear();
    if (c.silent) Silence();
    EXPECT_EQ(Terminate(u"VICTIM.exe"), c.expected);
    EXPECT_EQ(world_.processes.terminated.size(), c.ended ? 1u : 0u);
    const bool boxExpected = c.openable && !c.zombie && !c.silent;
    EXPECT_EQ(world_.questions.shown.size(), boxExpected ? 1u : 0u);
    EXPECT_EQ(world_.processes.OpenHandles(), 0);
    TestBstr off(u"");
    ASSERT_EQ(programs_.SetInteraction(off.Get()), S_OK);
  }
}

TEST_F(TerminationTest, SilentModeEndsEveryMatchWithExitCodeZero) {
  List({{41, "job.exe", {}}, {42, "job.exe", {}}, {43, "other.exe", {}}});
  Silence();
  EXPECT_EQ(Terminate(u"job.exe"), S_OK);
  EXPECT_TRUE(world_.questions.shown.empty());
  EXPECT_EQ(world_.processes.terminated, (std::vector<DWORD>{42, 41}));
  EXPECT_EQ(world_.processes.terminationExitCodes, (std::vector<DWORD>{0, 0}));
}

TEST_F(TerminationTest, NoMatchOrAProgramThatEndedSinceTheRefreshGivesEFail) {
  List({{51, "gone.exe", {}}, {52, "stay.exe", {}}});
  EXPECT_EQ(Terminate(u"nothing.exe"), E_FAIL);
  world_.processes.Remove(51);
  // The stored list still holds gone.exe, so the name matches, but the process can no longer be
  // opened. The result is the same as for a name that matches nothing, and no box is shown.
  EXPECT_EQ(Terminate(u"gone.exe"), E_FAIL);
  EXPECT_TRUE(world_.questions.shown.empty());
}

TEST_F(TerminationTest, AnEndedProgramBesideARunningOneOfItsNameIsPassedOver) {
  fakes::FakeProcess zombie{53, "twin.exe", {}};
  zombie.ended = true;
  List({{54, "twin.exe", {}}, zombie});
  world_.questions.answers = {IDNO, IDNO};
  EXPECT_EQ(Terminate(u"twin.exe"), S_OK) << "the running one was declined";
  ASSERT_EQ(world_.questions.shown.size(), 1u) << "only the running one is asked about";
  EXPECT_EQ(world_.processes.opened, (std::vector<DWORD>{53, 54}));
  Silence();
  EXPECT_EQ(Terminate(u"twin.exe"), S_OK);
  EXPECT_EQ(world_.processes.terminated, std::vector<DWORD>{54});
}

// The id is checked on the opened process: its name is read from the handle,
// and only where the right to read it is refused is the process opened for
// termination alone and looked up in one snapshot. Either way an id that
// another program has taken since the survey is not closed.
TEST_F(TerminationTest, TheOpenedProcessMustStillBearTheListedName) {
  constexpr DWORD kBoth = PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION;
  const struct {
    const char* what;
    bool queryRefused;
    bool openable;
    const char* nameNow;  // the id's program at the close; nullptr: none
    bool closed;
    std::vector<DWORD> access;  // the rights asked for, open by open
    int snapshots;              // taken by the close
  } cases[] = {
      {"name read from the handle", false, true, "victim.exe", true, {kBoth}, 0},
      {"name read, id taken by another", false, true, "innocent.exe", false, {kBoth}, 0},
      {"name refused, found in a snapshot",
       true,
       true,
       "victim.exe",
       true,
       {kBoth, PROCESS_TERMINATE},
       1},
      {"name refused, id taken by another",
       true,
       true,
       "innocent.exe",
       false,
       {kBoth, PROCESS_TERMINATE},
       1},
      {"refused altogether", false, false, "victim.exe", false, {kBoth, PROCESS_TERMINATE}, 0},
      {"ended since the survey", false, true, nullptr, false, {kBoth}, 0},
  };
  Silence();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fakes::FakeProcess listed{61, "victim.exe", {}};
    listed.queryRefused = c.queryRefused;
    listed.openable = c.openable;
    List({listed, {62, "bystander.exe", {}}});
    // The listed program may have ended and its id passed to another.
    world_.processes.processes = {{62, "bystander.exe", {}}};
    if (c.nameNow != nullptr) {
      listed.name = c.nameNow;
      world_.processes.processes.push_back(listed);
    }
    world_.processes.opened.clear();
    world_.processes.openAccess.clear();
    world_.processes.terminated.clear();
    const int snapshotsBefore = world_.processes.snapshotsTaken;
    EXPECT_EQ(Terminate(u"victim.exe"), c.closed ? S_OK : E_FAIL);
    EXPECT_EQ(world_.processes.terminated,
              c.closed ? std::vector<DWORD>{61} : std::vector<DWORD>{});
    EXPECT_EQ(world_.processes.openAccess, c.access);
    EXPECT_EQ(world_.processes.snapshotsTaken - snapshotsBefore, c.snapshots);
    EXPECT_EQ(world_.processes.OpenHandles(), 0);
  }
}

TEST_F(TerminationTest, TheCallersOwnProcessIsNeverEndedButTheOthersOfItsNameAre) {
  const struct {
    const char* what;
    bool silent;
  } cases[] = {{"silent", true}, {"confirming", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The host is listed first, so ending it would leave the other running.
    List({{102, "host.exe", {}}, {101, "HOST.EXE", {}}});
    // Process 101 comes first in the list, being last in the snapshot. It must be passed over
    // without ending the walk, so that 102 is still reached and the result is S_OK.
    world_.processes.currentProcessId = 101;
    world_.processes.terminated.clear();
    world_.processes.opened.clear();
    world_.questions = {};
    world_.questions.answers = {IDYES};
    if (c.silent) Silence();
    EXPECT_EQ(Terminate(u"host.exe"), S_OK);
    EXPECT_EQ(world_.processes.terminated, std::vector<DWORD>{102});
    EXPECT_EQ(world_.processes.opened, std::vector<DWORD>{102}) << "its own is not even opened";
    EXPECT_EQ(world_.questions.shown.size(), c.silent ? 0u : 1u) << "no box for its own";
    // Alone it is a match that could not be closed.
    List({{101, "host.exe", {}}});
    EXPECT_EQ(Terminate(u"host.exe"), E_FAIL);
    EXPECT_NE(world_.processes.Find(101), nullptr);
    EXPECT_EQ(world_.processes.OpenHandles(), 0);
    TestBstr off(u"");
    ASSERT_EQ(programs_.SetInteraction(off.Get()), S_OK);
  }
}

TEST_F(TerminationTest, ARefreshDuringTheBoxIsSurvived) {
  List({{71, "a.exe", {}}, {72, "a.exe", {}}, {73, "a.exe", {}}});
  world_.questions.answers = {IDYES, IDYES, IDYES};
  int boxes = 0;
  world_.questions.whileShown = [&] {
    // Only the first box changes the table and refreshes; a later box would leave the list as it
    // is.
    if (++boxes == 1) {
      world_.processes.processes = {{73, "a.exe", {}}, {74, "b.exe", {}}};
      ASSERT_EQ(programs_.Refresh(), S_OK);
    }
  };
  // S_OK holds although the second open of 73 failed: one match that was closed outweighs a later
  // one that could not be.
  EXPECT_EQ(Terminate(u"a.exe"), S_OK);
  // The first box was for 73, the first record. The list then held b.exe and
  // a.exe: index 1 found 73 again, already ended, so it could not be opened;
  // index 2 stood empty, and the walk ended at the count taken at the start.
  EXPECT_EQ(world_.processes.terminated, std::vector<DWORD>{73});
  EXPECT_EQ(world_.questions.shown.size(), 1u);
  EXPECT_EQ(world_.processes.opened, (std::vector<DWORD>{73, 73}));
}

TEST_F(TerminationTest, TextAfterANulPlaysNoPart) {
  List({{81, "app.exe", {}}});
  Silence();
  // The length 12 keeps the NUL and the four units after it in the string; without it the literal
  // would end at the NUL and the test would prove nothing.
  EXPECT_EQ(Terminate(std::u16string(u"app.exe\0junk", 12)), S_OK);
  EXPECT_EQ(world_.processes.terminated, std::vector<DWORD>{81});
}

TEST_F(TerminationTest, ANameThatCannotBeConvertedGivesOutOfMemoryBeforeAnyOpen) {
  List({{91, "app.exe", {}}});
  // Refresh has made its own allocations by now, so the one to fail is counted from there: the
  // next one, made by TerminateProgram.
  world_.memory.failAt = world_.memory.allocations + 1;
  EXPECT_EQ(Terminate(u"app.exe"), E_OUTOFMEMORY);
  EXPECT_TRUE(world_.processes.opened.empty());
}

}  // namespace
}  // namespace kelvaron::survey
