// kelvaron registry export [KEY] and kelvaron registry import FILE: the
// registry (the system's on Windows, our store on Linux) as .reg text.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/services.h"
#include "tools/commands.h"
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
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 2;
}

int Import(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "kelvaron: %s cannot be read\n", file.c_str());
    return 2;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<RegKeyChange> changes;
  std::string error;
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
