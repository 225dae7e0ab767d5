// kelvaron script register|unregister FILE [--set NAME=TEXT]...: runs a
// registry script against the registry (the system's on Windows, our store
// on Linux), each NAME=TEXT replacing the script's %NAME% markers.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/constants.h"
#include "platform/scoped_handles.h"
#include "registration/replacement_table.h"
#include "registration/script_parser.h"
#include "tools/commands.h"
#include "tools/result_names.h"
#include "tools/text_bridge.h"

namespace kelvaron::tools {

using namespace platform;
using registration::ReplacementTable;
using registration::ScriptMode;
using registration::ScriptParser;

namespace {

// Adds NAME=TEXT to the table; false when the argument has no "=" or its
// texts cannot be made.
bool AddReplacement(ReplacementTable& table, const std::string& setting, HRESULT& hr) {
  const std::size_t equals = setting.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  ScopedBstr name(MakeAutomationString(setting.substr(0, equals)));
  ScopedBstr text(MakeAutomationString(setting.substr(equals + 1)));
  if (name.get() == nullptr || text.get() == nullptr) {
    hr = E_OUTOFMEMORY;
    return true;
  }
  hr = table.Insert(name.get(), text.get());
  return true;
}

}  // namespace

int ScriptCommand(const Arguments& arguments) {
  if (arguments.size() < 2 || (arguments[0] != "register" && arguments[0] != "unregister")) {
    return UsageError("script takes 'register FILE' or 'unregister FILE', then --set NAME=TEXT");
  }
  const bool registering = arguments[0] == "register";
  const std::string& file = arguments[1];
  ReplacementTable replacements;
  for (std::size_t i = 2; i < arguments.size(); ++i) {
    if (arguments[i] != "--set" || i + 1 == arguments.size()) {
      return UsageError("unknown argument '" + arguments[i] + "' of script");
    }
    HRESULT hr = S_OK;
    if (!AddReplacement(replacements, arguments[++i], hr)) {
      return UsageError("--set takes NAME=TEXT, not '" + arguments[i] + "'");
    }
    if (FAILED(hr)) {
      std::fprintf(stderr, "kelvaron: the replacement cannot be kept: %s\n",
                   DescribeResult(hr).c_str());
      return ExitStatusFor(hr);
    }
  }

  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "kelvaron: %s cannot be read\n", file.c_str());
    return 2;
  }
  // The script ends at its first NUL, as a script resource does.
  const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ScriptParser parser(replacements);
  const HRESULT hr =
      parser.RunScript(script.c_str(), registering ? ScriptMode::Register : ScriptMode::Unregister);
  const char* what = registering ? "registering" : "unregistering";
  if (hr == S_OK) {
    std::printf("kelvaron: %s %s: %s\n", what, file.c_str(), DescribeResult(hr).c_str());
  } else {
    std::fprintf(stderr, "kelvaron: %s %s failed: %s\n", what, file.c_str(),
                 DescribeResult(hr).c_str());
  }
  return ExitStatusFor(hr);
}

}  // namespace kelvaron::tools
