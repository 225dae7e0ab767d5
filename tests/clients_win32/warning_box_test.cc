// TerminateProgram for real, called early-bound on this test's thread while
// a second thread answers the warning boxes: on a display (CTest runs these
// under Xvfb) a box captioned "WARNING" comes for each program of the name,
// Yes ends that program and No keeps it; without a display the box cannot
// appear, which counts as No. Either way the call succeeds.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/clients_win32/early_bound_programs.h"
#include "tests/clients_win32/warning_boxes.h"
#include "tests/support_win32/idle_programs.h"
#include "tests/support_win32/program_listing.h"

namespace kelvaron::clients {
namespace {

constexpr char kPassPhrase[] = "Quiet mode for batch jobs";

bool HasDisplay() { return ::GetEnvironmentVariableA("DISPLAY", nullptr, 0) > 0; }

// The five lines of the warning, each ended by CR LF, for the listed name.
std::string WarningText(const std::string& name) {
  return "A script or program has requested closing of an application.\r\n"
         "This should only be used when a program\r\n"
         "cannot be closed normally.\r\n"
         "PROGRAM:\r\n"
         "\"" +
         name + "\"\r\n";
}

// Where in the component's list each copy stands: the list runs in the
// reverse of the snapshot's order, so the copy that the snapshot gives last
// comes first. Gives the copies' numbers, first listed first.
std::vector<int> ListOrder(const IdlePrograms& copies) {
  std::vector<int> order;
  const std::vector<SnapshotEntry> snapshot = TakeSnapshot();
  for (auto entry = snapshot.rbegin(); entry != snapshot.rend(); ++entry) {
    for (int which = 0; which < copies.Count(); ++which) {
      if (copies.Id(which) == entry->first) order.push_back(which);
    }
  }
  return order;
}

// An early-bound object and copies of an idle program of a name of their
// own, listed by a Refresh.
class TerminationTest : public ::testing::Test {
 protected:
  void Start(const std::string& stem, int count) {
    ASSERT_EQ(programs_.Made(), S_OK);
    name_ = UniqueProgramName(stem);
    copies_ = std::make_unique<IdlePrograms>(name_, count);
    ASSERT_TRUE(copies_->Started()) << ::GetLastError();
    ASSERT_EQ(programs_->Refresh(), S_OK);
  }

  EarlyBoundPrograms programs_;
  std::string name_;
  std::unique_ptr<IdlePrograms> copies_;
};

class WarningBoxOnDisplay : public TerminationTest {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "needs a display; CTest runs it under Xvfb";
  }
};

TEST_F(WarningBoxOnDisplay, OneBoxForEachProgramYesEndsItNoKeepsIt) {
  ASSERT_NO_FATAL_FAILURE(Start("kelvaron_box_two", 2));
  const std::vector<int> order = ListOrder(*copies_);
  ASSERT_EQ(order.size(), 2u);

  WarningBoxAnswerer answerer({IDYES, IDNO});
  // In capitals: the box shows the name as the survey found it.
  EXPECT_EQ(programs_.TerminateProgram(Capitals(name_)), S_OK);
  const std::vector<AnsweredBox> boxes = answerer.Finish();

  ASSERT_EQ(boxes.size(), 2u);
  for (const AnsweredBox& box : boxes) {
    EXPECT_EQ(box.caption, "WARNING");
    EXPECT_EQ(box.text, WarningText(name_));
  }
  // The first box is for the copy listed first.
  EXPECT_TRUE(copies_->Ended(order[0]));
  EXPECT_EQ(copies_->ExitCode(order[0]), 0u);
  EXPECT_TRUE(copies_->Running(order[1]));
}

TEST_F(WarningBoxOnDisplay, NoToEveryBoxKeepsEveryProgramAndStillSucceeds) {
  ASSERT_NO_FATAL_FAILURE(Start("kelvaron_box_no", 1));
  WarningBoxAnswerer answerer({IDNO});
  EXPECT_EQ(programs_.TerminateProgram(name_), S_OK);
  const std::vector<AnsweredBox> boxes = answerer.Finish();

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "WARNING");
  EXPECT_TRUE(copies_->Running(0));
}

// The pass phrase, and only the phrase exactly, spares the user the boxes.
TEST_F(WarningBoxOnDisplay, SilentModeShowsNoBoxAndEndsTheProgram) {
  ASSERT_NO_FATAL_FAILURE(Start("kelvaron_box_silent", 1));
  WarningBoxAnswerer answerer({});
  ASSERT_EQ(programs_.SetInteraction(kPassPhrase), S_OK);
  EXPECT_EQ(programs_.TerminateProgram(name_), S_OK);
  EXPECT_TRUE(answerer.Finish().empty());
  EXPECT_TRUE(copies_->Ended(0));
  EXPECT_EQ(copies_->ExitCode(0), 0u);
}

TEST_F(WarningBoxOnDisplay, ThePhraseWithASpaceAddedAsksAgain) {
  ASSERT_NO_FATAL_FAILURE(Start("kelvaron_box_asks", 1));
  WarningBoxAnswerer answerer({IDNO});
  ASSERT_EQ(programs_.SetInteraction(kPassPhrase), S_OK);
  ASSERT_EQ(programs_.SetInteraction(std::string(kPassPhrase) + " "), S_OK);
  EXPECT_EQ(programs_.TerminateProgram(name_), S_OK);
  EXPECT_EQ(answerer.Finish().size(), 1u);
  EXPECT_TRUE(copies_->Running(0));
}

// The helper beside this program, which asks in a window station of its
// own: its exit code is the answer.
std::string StationQuestionProgram() {
  char path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  folder.erase(folder.find_last_of('\\') + 1);
  return folder + "kelvaron_station_question.exe";
}

// On a display a box would appear and wait; in a station that is not
// visible, the question counts as No at once. A box shown there anyway
// would hang the helper: it is ended by its handle after a minute.
TEST_F(WarningBoxOnDisplay, InAWindowStationThatIsNotVisibleTheAnswerIsNoWithoutABox) {
  std::string command = "\"" + StationQuestionProgram() + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process))
      << ::GetLastError();
  const DWORD waited = ::WaitForSingleObject(process.hProcess, 60000);
  if (waited != WAIT_OBJECT_0) ::TerminateProcess(process.hProcess, 1);
  DWORD exitCode = 0;
  ::GetExitCodeProcess(process.hProcess, &exitCode);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  ASSERT_EQ(waited, WAIT_OBJECT_0) << "the question waited: a box was shown";
  EXPECT_EQ(exitCode, static_cast<DWORD>(IDNO)) << "100: no station made; 101: not joined";
}

class WarningBoxWithoutDisplay : public TerminationTest {
 protected:
  void SetUp() override {
    if (HasDisplay()) GTEST_SKIP() << "runs headless only";
  }
};

TEST_F(WarningBoxWithoutDisplay, CannotAppearAndCountsAsNo) {
  ASSERT_NO_FATAL_FAILURE(Start("kelvaron_box_headless", 1));
  // Yes, were a box to come: the program would then end.
  WarningBoxAnswerer answerer({IDYES});
  EXPECT_EQ(programs_.TerminateProgram(name_), S_OK);
  EXPECT_TRUE(answerer.Finish().empty());
  EXPECT_TRUE(copies_->Running(0));
}

}  // namespace
}  // namespace kelvaron::clients
