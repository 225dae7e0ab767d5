#include <cstdio>
#include <string>

#include "platform/constants.h"
#include "platform/services.h"
#include "survey/pass_phrase.h"
#include "tools/commands.h"
#include "tools/pass_phrase_input.h"
#include "tools/result_names.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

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
  const HRESULT hr = Settings().WritePassPhraseSetting(setting);
  if (FAILED(hr)) {
    std::fprintf(
        stderr,
        "kelvaron: the setting could not be written in every registry view: %s; set it again\n",
        DescribeResult(hr).c_str());
    SayIfSilentModeIsLocked();
    return ExitStatusFor(hr);
  }
  std::puts(phrase.empty() ? "kelvaron: silent mode can no longer be switched on"
                           : "kelvaron: the new pass phrase is in force");
  return 0;
}

int ResetPassPhrase() {
  const HRESULT hr = Settings().RemovePassPhraseSetting();
  if (FAILED(hr)) {
    std::fprintf(
        stderr,
        "kelvaron: the setting could not be removed from every registry view: %s; reset it again\n",
        DescribeResult(hr).c_str());
    SayIfSilentModeIsLocked();
    return ExitStatusFor(hr);
  }
  std::puts("kelvaron: the shipped pass phrase is in force again");
  return 0;
}

}  // namespace

int PassPhraseCommand(const Arguments& arguments) {
  if (arguments.size() == 1 && arguments[0] == "set") return SetPassPhrase();
  if (arguments.size() == 1 && arguments[0] == "reset") return ResetPassPhrase();
  return UsageError("pass-phrase takes 'set' or 'reset'");
}

}  // namespace kelvaron::tools
