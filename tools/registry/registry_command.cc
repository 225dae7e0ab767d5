// kelvaron registry export [KEY] and kelvaron registry import FILE: the
// registry (the system's on Windows, our store on Linux) as .reg text.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/constants.h"
#include "platform/services.h"
#include "tools/console/commands.h"
#include "tools/console/file_argument.h"
#include "tools/console/option_reader.h"
#include "tools/console/result_names.h"
#include "tools/reg_files/reg_file_parser.h"
#include "tools/registry/registry_export.h"
#include "tools/registry/registry_import.h"
#include "tools/registry/store_check.h"
#include "tools/text/reg_file_encoding.h"
#include "tools/text/shown_text.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

// The export to standard output as it is made, its notes to standard
// error, each kind under its heading.
class StandardOutput final : public ExportOutput {
 public:
  bool Write(std::string_view text) override {
    wrote_ = true;
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
           std::ferror(stdout) == 0;
  }
  void Tell(Note note, const std::string& line) override {
    if (note == Note::kUnwritable) unwritable_ = true;
    if (!told_ || note != last_) {
      std::fputs(note == Note::kDenied ? "kelvaron: left out, for want of access:\n"
                 : note == Note::kUnwritable
                     ? "kelvaron: left out, as a .reg file cannot hold them:\n"
                     : "kelvaron: strings that are not text, written as "
                       "rawhex, which only kelvaron reads:\n",
                 stderr);
    }
    told_ = true;
    last_ = note;
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  bool LeftOut() const { return unwritable_; }
  bool Wrote() const { return wrote_; }

 private:
  bool wrote_ = false;
  bool told_ = false;
  Note last_ = Note::kDenied;
  bool unwritable_ = false;
};

// ", in the registry store PATH" where the registry keeps a store of ours.
std::string InStore() {
  const std::string store = StoreInUse();
  return store.empty() ? store : ", in " + store;
}

// For a key named with slashes where its root key should end: how to name
// it. A name below the root key may hold a slash, so that only the root
// key's part is looked at.
std::string SlashHint(const std::string& keyName) {
  const std::string root = keyName.substr(0, keyName.find('\\'));
  if (root.find('/') == std::string::npos) return {};
  std::string backslashed = keyName;
  std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
  return "; a key's names are joined by backslashes, not slashes: " +
         ShownKeyName(backslashed, TextForm::kAnsi);
}

int Export(const std::string& keyName) {
  std::string error;
  StandardOutput output;
  const LONG result = ExportRegistry(Registry(), keyName, output, error);
  // A failed write is told, with its reason, as for every command when the
  // command is over.
  if (result == ERROR_CANTWRITE) return 2;
  if (result != ERROR_SUCCESS) {
    std::fprintf(stderr, "kelvaron: %s failed: %s%s%s%s\n", error.c_str(),
                 DescribeError(result).c_str(), InStore().c_str(), SlashHint(keyName).c_str(),
                 output.Wrote() ? "; what was written is not the whole export" : "");
    return 2;
  }
  return output.LeftOut() ? 1 : 0;
}

// The bytes of a file argument for the reading of a .reg file.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(FileArgument& file) : file_(file) {}
  bool Read(char* buffer, std::size_t size, std::size_t& got, std::string& error) override {
    return file_.Read(buffer, size, got, error);
  }
  bool Rewind(std::string& error) override { return file_.Rewind(error); }

 private:
  FileArgument& file_;
};

int Import(const std::string& file, unsigned codePage) {
  std::string error;
  FileArgument opened;
  if (!opened.Open(file, error)) {
    std::fprintf(stderr, "kelvaron: %s; nothing was changed\n", error.c_str());
    return 2;
  }
  FileSource source(opened);
  ImportReport report;
  const LONG result = ImportRegFile(Registry(), source, codePage, report);
  if (result == ERROR_SUCCESS) {
    std::printf("kelvaron: %zu keys of %s imported\n", report.keys,
                ShownText(file, TextForm::kAnsi).c_str());
    return 0;
  }
  const char* outcome = report.undone ? "nothing was changed" : "the changes before it were made";
  switch (report.read) {
    case RegFileRead::kUnreadable:
      std::fprintf(stderr, "kelvaron: %s; %s\n", report.error.c_str(), outcome);
      break;
    case RegFileRead::kNotOfTheFormat:
      std::fprintf(stderr, "kelvaron: %s is not a registry file: %s; %s\n",
                   ShownText(file, TextForm::kAnsi).c_str(), report.error.c_str(), outcome);
      break;
    case RegFileRead::kStopped:
    case RegFileRead::kWhole:
      std::fprintf(stderr, "kelvaron: %s failed: %s%s; %s\n", report.error.c_str(),
                   DescribeError(result).c_str(), InStore().c_str(), outcome);
      break;
  }
  return 2;
}

// The N of --code-page N; false for what is not a code page that a
// REGEDIT4 file is read in.
bool CodePageArgument(const std::string& text, unsigned& codePage) {
  if (text.empty() || text.size() > 5 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  codePage = static_cast<unsigned>(std::stoul(text));
  return IsSupportedCodePage(codePage);
}

}  // namespace

int RegistryCommand(const Arguments& arguments) {
  constexpr OptionRule kRegistryOptions[] = {{"--code-page", "a code page (1252, 28591 or 65001)"}};
  GivenArguments given;
  std::string error;
  if (!ReadArguments(arguments, kRegistryOptions, given, error)) {
    return UsageError("registry", error);
  }
  const Arguments& operands = given.operands;
  const std::string action = operands.empty() ? std::string() : operands[0];
  if (action == "export" && operands.size() <= 2 && given.options.empty()) {
    if (!StoreReadyFor("registry", arguments)) return 2;
    return Export(operands.size() == 2 ? operands[1] : "");
  }
  if (action == "import" && operands.size() == 2) {
    unsigned codePage = kDefaultRegeditCodePage;
    for (const GivenOption& option : given.options) {
      if (!CodePageArgument(option.value, codePage)) {
        return UsageError("registry", "--code-page takes 1252, 28591 or 65001, not '" +
                                          ShownText(option.value, TextForm::kAnsi) + "'");
      }
    }
    if (!StoreReadyFor("registry", arguments)) return 2;
    return Import(operands[1], codePage);
  }
  if (action == "export" && !given.options.empty()) {
    return UsageError("registry", "--code-page is for import alone");
  }
  return UsageError("registry", "registry takes 'export [KEY]' or 'import [--code-page N] FILE'");
}

}  // namespace kelvaron::tools
