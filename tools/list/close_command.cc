/*
 * Closes the running programs of one name and reports how many are left. Arguments and the
 * registry store are checked first, then the pass phrase is read, and only then is the session
 * opened. The phrase must reach the same Programs object that later gets TerminateProgram. A dry
 * run leaves for PreviewClose before anything is ended. Otherwise the programs are counted before
 * and after the close, and those two counts, with the close's result, decide the messages and the
 * exit status.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/constants.h"
#include "survey/pass_phrase.h"
#include "tools/console/commands.h"
#include "tools/console/option_reader.h"
#include "tools/console/pass_phrase_input.h"
#include "tools/console/result_names.h"
#include "tools/list/close_preview.h"
#include "tools/list/ending_wait.h"
#include "tools/list/programs_session.h"
#include "tools/list/running_programs.h"
#include "tools/registry/store_check.h"
#include "tools/text/shown_text.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

// The status when programs of the name are left after the close: declined,
// or not ended.
constexpr int kProgramsLeft = 3;

// A process that was made to end is gone only a moment later; a declined
// one stays. So the count is taken again, every kEndingPoll while it still
// falls, for at most kLongestEndingWait.
constexpr auto kLongestEndingWait = std::chrono::seconds(2);
constexpr auto kEndingPoll = std::chrono::milliseconds(20);

// Supplies the clock and the counting; CountWhatIsLeft decides when to stop. With 3 running
// before, counts of 2 and then 2 stop at 2 left, while 2 and then 0 stop at none. The deadline is
// set before the first count, so time spent counting uses up the wait too.
bool CountLeft(const std::string& name, LONG before, LONG& left, std::string& failure) {
  const auto deadline = std::chrono::steady_clock::now() + kLongestEndingWait;
  const Pause pause = [deadline] {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    // The last sleep is cut to what remains before the deadline. The type is spelled out because
    // the two durations differ and std::min needs one common type.
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(kEndingPoll, deadline - now));
    return true;
  };
  const Recount recount = [&name](LONG& count, std::string& reason) {
    return CountRunningNamesakes(name, count, reason);
  };
  return CountWhatIsLeft(before, recount, pause, left, failure);
}

}  // namespace

int CloseCommand(const Arguments& arguments) {
  std::string error;
  constexpr OptionRule kCloseOptions[] = {{"--pass-phrase-stdin", nullptr}, {"--dry-run", nullptr}};
  GivenArguments given;
  if (!ReadArguments(arguments, kCloseOptions, given, error)) return UsageError("close", error);
  if (given.operands.empty() || given.operands[0].empty()) {
    return UsageError("close", "close needs the name of a program");
  }
  if (given.operands.size() > 1) {
    return UsageError(
        "close", "unexpected argument '" + ShownText(given.operands[1], TextForm::kAnsi) + "'");
  }
  const std::string& name = given.operands[0];
  bool passPhraseFromInput = false;
  bool dryRun = false;
  // kCloseOptions has two names, so an option that is not --dry-run is --pass-phrase-stdin.
  for (const GivenOption& option : given.options) {
    (option.name == "--dry-run" ? dryRun : passPhraseFromInput) = true;
  }
  if (!StoreReadyFor("close", arguments)) return 2;
  std::string phrase;
  if (passPhraseFromInput && !ReadPassPhraseForSilentMode(phrase)) return 2;

  ProgramsSession session;
  if (!session.Open(error)) {
    std::fprintf(stderr, "kelvaron: %s\n", error.c_str());
    return 2;
  }
  LateBoundPrograms& programs = session.Programs();
  // This has to come before TerminateProgram, which takes no phrase of its own. It runs for a dry
  // run as well, so a failing SetInteraction shows there too.
  if (passPhraseFromInput) {
    const HRESULT hr = programs.SetInteraction(phrase);
    if (FAILED(hr)) {
      std::fprintf(stderr, "kelvaron: SetInteraction: %s\n", DescribeCallFailure(hr).c_str());
      return ExitStatusFor(hr);
    }
  }

  // The component decides by the same setting; the phrase itself is never
  // shown.
  const bool silent = passPhraseFromInput && survey::IsSilentModePassPhrase(phrase.c_str());
  if (dryRun) {
    if (passPhraseFromInput && !silent) {
      std::fputs(
          "kelvaron: the pass phrase does not match the setting: each program would be asked "
          "about\n",
          stderr);
    }
    return PreviewClose(programs, name, silent);
  }

  LONG before = 0;
  if (!CountRunningPrograms(programs, name, before, error)) {
    std::fprintf(stderr, "kelvaron: %s\n", error.c_str());
    return 2;
  }
  // The count has just refreshed the list that TerminateProgram works on.
  const HRESULT hr = programs.TerminateProgram(name);
  // E_FAIL goes on to the recount, since it can mean simply that nothing was closed; the counts
  // then tell whether programs of the name still run. Other failures end here.
  if (hr != S_OK && hr != E_FAIL) {
    std::fprintf(stderr, "kelvaron: close failed: %s\n", DescribeCallFailure(hr).c_str());
    return ExitStatusFor(hr);
  }
  LONG left = 0;
  if (!CountLeft(name, before, left, error)) {
    std::fprintf(stderr, "kelvaron: after the close, %s\n", error.c_str());
    return 2;
  }
  const std::string shownName = ShownText(name, TextForm::kAnsi);
  if (hr == E_FAIL) {
    std::fprintf(stderr,
                 "kelvaron: no program called '%s' was closed (none running, none that may be "
                 "opened, or every close failed): %s\n",
                 shownName.c_str(), DescribeCallFailure(hr).c_str());
  }
  // With none running before, nobody was asked, so the note would mislead.
  if (passPhraseFromInput && !silent && before > 0) {
    std::fputs(
        "kelvaron: the pass phrase does not match the setting: each program was asked about\n",
        stderr);
  }
  std::fprintf(left == 0 ? stdout : stderr, "kelvaron: %s: %ld running before, %ld left\n",
               shownName.c_str(), static_cast<long>(before), static_cast<long>(left));
  // Programs left outrank the close's own result: E_FAIL with 2 left gives 3, E_FAIL with none
  // left gives 1, and S_OK with none left gives 0.
  return left != 0 ? kProgramsLeft : ExitStatusFor(hr);
}

}  // namespace kelvaron::tools
