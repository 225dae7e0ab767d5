// kelvaron registry export [KEY] and kelvaron registry import FILE: the
// registry (the system's on Windows, our store on Linux) as .reg text.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/services.h"
#include "tools/commands.h"
#include "tools/file_argument.h"
#include "tools/reg_file_parser.h"
#include "tools/registry_export.h"
#include "tools/registry_import.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

int Failed(const std::string& what, LONG error) {
  std::fprintf(stderr, "kelvaron: %s failed with registry error %ld\n", what.c_str(),
               static_cast<long>(error));
  return 2;
}

int Export(const std::string& keyName) {
  std::string text, skipped, error;
  const LONG result = ExportRegistry(Registry(), keyName, text, skipped, error);
  if (!skipped.empty()) {
    std::fprintf(stderr, "kelvaron: left out, for want of access:\n%s", skipped.c_str());
  }
  if (result != ERROR_SUCCESS) return Failed(error, result);
  // Whether it reached standard output is checked as for every command,
  // when the command is over.
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

int Import(const std::string& file) {
  std::string text, error;
  if (!ReadFileArgument(file, text, error)) {
    std::fprintf(stderr, "kelvaron: %s\n", error.c_str());
    return 2;
  }
  std::vector<RegKeyChange> changes;
  if (!ParseRegFile(text, changes, error)) {
    std::fprintf(stderr, "kelvaron: %s is not a registry file: %s; nothing was changed\n",
                 file.c_str(), error.c_str());
    return 2;
  }
  const LONG result = ApplyRegChanges(Registry(), changes, error);
  if (result != ERROR_SUCCESS) return Failed(error, result);
  std::printf("kelvaron: %zu keys of %s imported\n", changes.size(), file.c_str());
  return 0;
}

}  // namespace

int RegistryCommand(const Arguments& arguments) {
  if (!arguments.empty() && arguments[0] == "export" && arguments.size() <= 2) {
    return Export(arguments.size() == 2 ? arguments[1] : "");
  }
  if (arguments.size() == 2 && arguments[0] == "import") return Import(arguments[1]);
  return UsageError("registry takes 'export [KEY]' or 'import FILE'");
}

}  // namespace kelvaron::tools
