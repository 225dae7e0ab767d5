#include <cstdio>
#include <string>

#include "platform/constants.h"
#include "platform/services.h"
#include "survey/pass_phrase.h"
#include "tools/console/commands.h"
#include "tools/console/pass_phrase_input.h"
#include "tools/console/result_names.h"
#include "tools/registry/store_check.h"
#include "tools/registry/whole_batch.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

// Writes the setting (change) as one change of the store where the store
// keeps whole batches (ours on Linux): a failure there changes nothing.
// Elsewhere each view is written on its own, and a failure in one leaves
// the change unmade there. Says what failed, as verb ("written in",
// "removed from") and again ("set", "reset") tell, and gives the exit
// status; 0 when it is in force.
template <typename Change>
int ChangeSetting(Change change, const char* verb, const char* again) {
  HRESULT hr = S_OK;
  bool whole = false;
  {
    WholeBatch batch(Registry());
    LONG began = ERROR_SUCCESS;
    if (!batch.Begin(began)) {
      std::fprintf(stderr,
                   "kelvaron: the registry cannot take the setting as one change: %s; nothing "
                   "was changed\n",
                   DescribeError(began).c_str());
      return 2;
    }
    whole = batch.Open();
    hr = change();
    if (SUCCEEDED(hr) && whole) {
      const LONG committed = batch.Commit();
      if (committed != ERROR_SUCCESS) hr = HRESULT_FROM_WIN32(committed);
    }
    // A batch not committed is given up here, before the lock is looked at.
  }
  if (SUCCEEDED(hr)) return 0;
  if (whole) {
    std::fprintf(stderr,
                 "kelvaron: the setting could not be %s the registry: %s; nothing was "
                 "changed\n",
                 verb, DescribeResult(hr).c_str());
  } else {
    std::fprintf(stderr,
                 "kelvaron: the setting could not be %s every registry view: %s; %s it again\n",
                 verb, DescribeResult(hr).c_str(), again);
    SayIfSilentModeIsLocked();
  }
  return ExitStatusFor(hr);
}

int SetPassPhrase() {
  std::string phrase;
  if (!ReadNewPassPhrase(phrase)) return 2;
  // An empty phrase is stored as the empty setting, which locks silent mode.
  char setting[survey::kPassPhraseSettingSize] = "";
  if (!phrase.empty() &&
      !survey::MakePassPhraseSetting(phrase.c_str(), survey::kDefaultPassPhraseIterations, setting,
                                     sizeof setting)) {
    std::fputs("kelvaron: the platform's cryptography failed; nothing was changed\n", stderr);
    return 2;
  }
  // Written into every registry view; a failure in one leaves the change
  // unmade there, which is no success, and a lock of silent mode that
  // follows from it is told.
  const int status = ChangeSetting([&] { return Settings().WritePassPhraseSetting(setting); },
                                   "written in", "set");
  if (status != 0) return status;
  std::puts(phrase.empty() ? "kelvaron: silent mode can no longer be switched on"
                           : "kelvaron: the new pass phrase is in force");
  return 0;
}

int ResetPassPhrase() {
  const int status =
      ChangeSetting([] { return Settings().RemovePassPhraseSetting(); }, "removed from", "reset");
  if (status != 0) return status;
  std::puts("kelvaron: the shipped pass phrase is in force again");
  return 0;
}

}  // namespace

int PassPhraseCommand(const Arguments& arguments) {
  const bool set = arguments.size() == 1 && arguments[0] == "set";
  const bool reset = arguments.size() == 1 && arguments[0] == "reset";
  if (!set && !reset) return UsageError("pass-phrase", "pass-phrase takes 'set' or 'reset'");
  if (!StoreReadyFor("pass-phrase", arguments)) return 2;
  return set ? SetPassPhrase() : ResetPassPhrase();
}

}  // namespace kelvaron::tools
