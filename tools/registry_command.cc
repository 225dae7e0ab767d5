// kelvaron registry export [KEY] and kelvaron registry import FILE: the
// registry (the system's on Windows, our store on Linux) as .reg text.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/services.h"
#include "tools/commands.h"
#include "tools/file_argument.h"
#include "tools/reg_file_encoding.h"
#include "tools/reg_file_parser.h"
#include "tools/registry_export.h"
#include "tools/registry_import.h"
#include "tools/shown_text.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

// Here what names the step that failed, in the words that the export gave. The 2 is the exit code
// for a failure, apart from the 1 of an incomplete export.
int Failed(const std::string& what, LONG error) {
  std::fprintf(stderr, "kelvaron: %s failed with registry error %ld\n", what.c_str(),
               static_cast<long>(error));
  return 2;
}

// Gives 0 when the text was written, 1 when keys or values were left out because the format cannot
// hold them, and 2 when the registry failed. Denied keys and rawhex strings are told but do not
// change the code: one denied key and nothing unwritable still gives 0.
int Export(const std::string& keyName) {
  std::string text, error;
  ExportNotes notes;
  const LONG result = ExportRegistry(Registry(), keyName, text, notes, error);
  // Told before the result is looked at, so that refused keys are named even when the export then
  // fails and none of its text is written.
  if (!notes.denied.empty()) {
    std::fprintf(stderr, "kelvaron: left out, for want of access:\n%s", notes.denied.c_str());
  }
  if (result != ERROR_SUCCESS) return Failed(error, result);
  if (!notes.unwritable.empty()) {
    std::fprintf(stderr, "kelvaron: left out, as a .reg file cannot hold them:\n%s",
                 notes.unwritable.c_str());
  }
  if (!notes.notPortable.empty()) {
    std::fprintf(stderr,
                 "kelvaron: strings that are not text, written as rawhex, which only kelvaron "
                 "reads:\n%s",
                 notes.notPortable.c_str());
  }
  // Whether it reached standard output is checked as for every command,
  // when the command is over.
  std::fwrite(text.data(), 1, text.size(), stdout);
  return notes.unwritable.empty() ? 0 : 1;
}

// The whole file is read and parsed before the first change, so the first two failures can say
// outright that nothing was changed. Only a failure while applying has to ask undone.
int Import(const std::string& file, unsigned codePage) {
  std::string text, error;
  if (!ReadFileArgument(file, text, error)) {
    std::fprintf(stderr, "kelvaron: %s; nothing was changed\n", error.c_str());
    return 2;
  }
  std::vector<RegKeyChange> changes;
  if (!ParseRegFile(text, changes, error, codePage)) {
    std::fprintf(stderr, "kelvaron: %s is not a registry file: %s; nothing was changed\n",
                 ShownText(file, TextForm::kAnsi).c_str(), error.c_str());
    return 2;
  }
  bool undone = true;
  const LONG result = ApplyRegChanges(Registry(), changes, error, &undone);
  if (result != ERROR_SUCCESS) {
    std::fprintf(stderr, "kelvaron: %s failed with registry error %ld; %s\n", error.c_str(),
                 static_cast<long>(result),
                 undone ? "nothing was changed" : "the changes before it were made");
    return 2;
  }
  // Counts the parsed changes, removals among them: a file that makes one key and removes another
  // prints 2.
  std::printf("kelvaron: %zu keys of %s imported\n", changes.size(),
              ShownText(file, TextForm::kAnsi).c_str());
  return 0;
}

// The N of --code-page N; false for what is not a code page that a
// REGEDIT4 file is read in.
bool CodePageArgument(const std::string& text, unsigned& codePage) {
  // Five digits at most keep std::stoul from throwing and the value within unsigned: 99999 is the
  // largest that reaches the check of supported pages. A sign or a blank fails the digit test.
  if (text.empty() || text.size() > 5 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  codePage = static_cast<unsigned>(std::stoul(text));
  return IsSupportedCodePage(codePage);
}

}  // namespace

int RegistryCommand(const Arguments& arguments) {
  if (!arguments.empty() && arguments[0] == "export" && arguments.size() <= 2) {
    return Export(arguments.size() == 2 ? arguments[1] : "");
  }
  // An import with three arguments, such as one with --code-page 1252 but no file, matches neither
  // form and ends in the usage error.
  if (!arguments.empty() && arguments[0] == "import") {
    unsigned codePage = kDefaultRegeditCodePage;
    if (arguments.size() == 4 && arguments[1] == "--code-page") {
      if (!CodePageArgument(arguments[2], codePage)) {
        return UsageError("--code-page takes 1252, 28591 or 65001, not '" +
                          ShownText(arguments[2], TextForm::kAnsi) + "'");
      }
      return Import(arguments[3], codePage);
    }
    if (arguments.size() == 2) return Import(arguments[1], codePage);
  }
  return UsageError("registry takes 'export [KEY]' or 'import [--code-page N] FILE'");
}

}  // namespace kelvaron::tools
