#include <cstdio>
#include <string>

#include "platform/constants.h"
#include "tools/commands.h"
#include "tools/pass_phrase_input.h"
#include "tools/programs_session.h"
#include "tools/result_names.h"

namespace kelvaron::tools {

using namespace platform;

int CloseCommand(const Arguments& arguments) {
  std::string error;
  std::string name;
  bool passPhraseFromInput = false;
  for (const std::string& argument : arguments) {
    if (argument == "--pass-phrase-stdin") {
      passPhraseFromInput = true;
    } else if (name.empty() && !argument.empty() && argument[0] != '-') {
      name = argument;
    } else {
      return UsageError("unexpected argument '" + argument + "'");
    }
  }
  if (name.empty()) return UsageError("close needs the name of a program");
  std::string phrase;
  if (passPhraseFromInput && !ReadPassPhraseForSilentMode(phrase)) return 2;

  ProgramsSession session;
  if (!session.Open(error)) {
    std::fprintf(stderr, "kelvaron: %s\n", error.c_str());
    return 2;
  }
  LateBoundPrograms& programs = session.programs();
  if (passPhraseFromInput) {
    const HRESULT hr = programs.SetInteraction(phrase);
    if (FAILED(hr)) {
      std::fprintf(stderr, "kelvaron: SetInteraction: %s\n", DescribeCallFailure(hr).c_str());
      return ExitStatusFor(hr);
    }
  }

  HRESULT hr = programs.Refresh();
  if (SUCCEEDED(hr)) hr = programs.TerminateProgram(name);
  if (hr == S_OK) {
    std::printf("kelvaron: closed or declined every program called '%s' that could be opened\n",
                name.c_str());
  } else if (hr == E_FAIL) {
    std::fprintf(stderr,
                 "kelvaron: no program called '%s' was closed (none running, none that may be "
                 "opened, or every close failed): %s\n",
                 name.c_str(), DescribeCallFailure(hr).c_str());
  } else {
    std::fprintf(stderr, "kelvaron: close failed: %s\n", DescribeCallFailure(hr).c_str());
  }
  return ExitStatusFor(hr);
}

}  // namespace kelvaron::tools
