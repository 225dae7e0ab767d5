// kelvaron script register|unregister FILE [--set NAME=TEXT]...: runs a
// registry script against the registry (the system's on Windows, our store
// on Linux), each NAME=TEXT replacing the script's %NAME% markers.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/scoped_handles.h"
#include "platform/services.h"
#include "registration/replacement_table.h"
#include "registration/script_parser.h"
#include "tools/console/commands.h"
#include "tools/console/file_argument.h"
#include "tools/console/option_reader.h"
#include "tools/console/result_names.h"
#include "tools/registry/store_check.h"
#include "tools/registry/whole_batch.h"
#include "tools/script_markers.h"
#include "tools/text/shown_text.h"
#include "tools/text/text_bridge.h"

namespace kelvaron::tools {

using namespace platform;
using registration::ReplacementTable;
using registration::ScriptMode;
using registration::ScriptParser;

namespace {

// The NAME and TEXT of a NAME=TEXT argument; false when it has no "=" or
// no name.
bool SplitSetting(const std::string& setting, std::string& name, std::string& text) {
  const std::size_t equals = setting.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  name = setting.substr(0, equals);
  text = setting.substr(equals + 1);
  return true;
}

// Adds name and text, from the command line's code page, to the table.
HRESULT AddReplacement(ReplacementTable& table, const std::string& name, const std::string& text) {
  OwnedAutomationString wideName(MakeAutomationString(name));
  OwnedAutomationString wideText(MakeAutomationString(text));
  if (wideName.Get() == nullptr || wideText.Get() == nullptr) return E_OUTOFMEMORY;
  return table.Insert(wideName.Get(), wideText.Get());
}

// Warns of a "d" value that the run left unwritten; the run goes on.
void WarnOfRefusedValue(void* /*context*/, LPCSTR valueName, LPCSTR text, HRESULT reason) {
  const std::string name = valueName != nullptr
                               ? "value '" + ShownText(valueName, TextForm::kAnsi) + "'"
                               : std::string("default value");
  std::fprintf(stderr, "kelvaron: warning: %s not written: '%s' is refused: %s\n", name.c_str(),
               ShownText(text != nullptr ? text : "", TextForm::kAnsi).c_str(),
               DescribeResult(reason).c_str());
}

// ": line L, column C: expected WHAT" for a run that met text the language
// does not allow; empty for any other failure.
std::string FaultPlace(const ScriptParser& parser, const std::string& script,
                       const ReplacementTable& replacements) {
  const ScriptParser::SyntaxFault& fault = parser.Fault();
  ScriptPlace place;
  if (fault.expected == nullptr || !PlaceInScript(script, replacements, fault.offset, place)) {
    return {};
  }
  return ": line " + std::to_string(place.line) + ", column " + std::to_string(place.column) +
         ": expected " + fault.expected;
}

}  // namespace

int ScriptCommand(const Arguments& arguments) {
  constexpr OptionRule kScriptOptions[] = {{"--set", "NAME=TEXT"}};
  GivenArguments given;
  std::string error;
  if (!ReadArguments(arguments, kScriptOptions, given, error)) return UsageError("script", error);
  const Arguments& operands = given.operands;
  if (operands.size() != 2 || (operands[0] != "register" && operands[0] != "unregister")) {
    return UsageError("script",
                      "script takes 'register FILE' or 'unregister FILE', then --set NAME=TEXT");
  }
  const bool registering = operands[0] == "register";
  const std::string& file = operands[1];
  ReplacementTable replacements;
  for (const GivenOption& option : given.options) {
    std::string name, text;
    if (!SplitSetting(option.value, name, text)) {
      return UsageError("script", "--set takes NAME=TEXT, not '" +
                                      ShownText(option.value, TextForm::kAnsi) + "'");
    }
    // Bytes that are not text would be written as U+FFFD, unseen.
    std::string unused;
    if (!ToAnsiText(name, CP_ACP, unused) || !ToAnsiText(text, CP_ACP, unused)) {
      std::fprintf(stderr,
                   "kelvaron: --set %s is not valid text in %s, the registry's code page; "
                   "nothing was run\n",
                   ShownText(option.value, TextForm::kAnsi).c_str(), AnsiCodePageName().c_str());
      return 2;
    }
    const HRESULT hr = AddReplacement(replacements, name, text);
    if (FAILED(hr)) {
      std::fprintf(stderr, "kelvaron: the replacement cannot be kept: %s\n",
                   DescribeResult(hr).c_str());
      return ExitStatusFor(hr);
    }
  }

  if (!StoreReadyFor("script", arguments)) return 2;
  std::string script;
  if (!ReadFileArgument(file, script, error)) {
    std::fprintf(stderr, "kelvaron: %s\n", error.c_str());
    return 2;
  }
  // The interpreter reads a script up to its first NUL: one inside the file
  // would leave the rest of it unrun, unseen.
  const std::string shownFile = ShownText(file, TextForm::kAnsi);
  if (const std::size_t nul = script.find('\0'); nul != std::string::npos) {
    std::fprintf(stderr, "kelvaron: %s holds a NUL byte at offset %zu; a registry script is text\n",
                 shownFile.c_str(), nul);
    return 2;
  }
  const char* what = registering ? "registering" : "unregistering";
  // Each marker needs its text, an unregistration too: the keys that it
  // removes are named by them.
  if (const std::vector<std::string> missing = MissingMarkers(script, replacements);
      !missing.empty()) {
    std::string names;
    for (const std::string& name : missing) {
      names += (names.empty() ? "%" : ", %") + ShownText(name, TextForm::kAnsi) + "%";
    }
    std::fprintf(stderr,
                 "kelvaron: %s %s: the script's %s %s no text: give each with --set "
                 "NAME=TEXT%s; nothing was changed\n",
                 what, shownFile.c_str(), missing.size() == 1 ? "marker" : "markers",
                 (names + (missing.size() == 1 ? " has" : " have")).c_str(),
                 registering ? "" : " (the texts that its registration was given)");
    return 2;
  }
  // The run is one change of the store or none: where another process holds
  // the store past the wait, it is refused before any of it is made.
  WholeBatch batch(Registry());
  LONG began = ERROR_SUCCESS;
  if (!batch.Begin(began)) {
    std::fprintf(stderr,
                 "kelvaron: %s %s failed: the registry cannot take the run as one change: %s; "
                 "nothing was changed\n",
                 what, shownFile.c_str(), DescribeError(began).c_str());
    return 2;
  }
  ScriptParser parser(replacements);
  parser.SetRefusedValueHook(&WarnOfRefusedValue, nullptr);
  HRESULT hr = parser.RunScript(script.c_str(),
                                registering ? ScriptMode::kRegister : ScriptMode::kUnregister);
  // A failed run keeps what its script's rules keep (the root blocks before
  // the failure); a commit that fails loses the whole run.
  if (batch.Open()) {
    const LONG committed = batch.Commit();
    if (committed != ERROR_SUCCESS && SUCCEEDED(hr)) hr = HRESULT_FROM_WIN32(committed);
  }
  if (hr == S_OK) {
    std::printf("kelvaron: %s %s: %s\n", what, shownFile.c_str(), DescribeResult(hr).c_str());
  } else {
    std::fprintf(stderr, "kelvaron: %s %s failed: %s%s\n", what, shownFile.c_str(),
                 DescribeResult(hr).c_str(), FaultPlace(parser, script, replacements).c_str());
  }
  return ExitStatusFor(hr);
}

}  // namespace kelvaron::tools
