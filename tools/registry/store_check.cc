/*
 * Turns what the registry says of its store into a message or a yes or no, and sorts the commands
 * by what they need of that store. StoreReadyFor is the way through: a command that uses no store
 * passes at once, one that may not make a store has the registry told so, and then the store is
 * checked for reading or for writing. One internal function words the problems, so the text that
 * is returned and the text that is printed agree. Nothing is kept here between calls.
 */
#include "tools/registry/store_check.h"
#include "tools/text/shown_text.h"

#include <algorithm>
#include <cstdio>

#include "platform/constants.h"
#include "platform/services.h"
#include "tools/console/result_names.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

// The store's state, as DescribeStoreProblem tells it; a store that opens
// for reading only gives its note in readOnly.
std::string DescribeStore(bool writing, std::string* readOnly) {
  const char* place = nullptr;
  bool writable = true;
  const LONG opened = Registry().CheckStore(&place, &writable);
  // Looked at before the result: with no place there is no store of ours to tell of, whatever the
  // call gave.
  if (place == nullptr) return {};
  // Without a path: no home folder, or a variable set to name none.
  const std::string store =
      *place != '\0'                 ? "the registry store " + ShownText(place, TextForm::kAnsi)
      : opened == ERROR_BAD_PATHNAME ? "the registry store (KELVARON_REGISTRY is set but empty: "
                                       "name a file, or unset it for the default store)"
                                     : "the registry store (there is no home folder)";
  // Without a path this error goes on to the general message below, as there is no file to name
  // here.
  if (opened == ERROR_FILE_NOT_FOUND && *place != '\0') {
    return "there is no registry store " + ShownText(place, TextForm::kAnsi) +
           ": this command makes none, and nothing was read or changed (KELVARON_REGISTRY names "
           "the store's file; a command that writes, such as kelvaron register, makes it)";
  }
  if (opened != ERROR_SUCCESS) return store + " cannot be opened: " + DescribeError(opened);
  if (writable) return {};
  // The same finding is a problem for a writer and only a note for a reader, whose returned text
  // stays empty so that the command goes on.
  std::string unwritable =
      store + " can be read but not written: " + DescribeError(ERROR_ACCESS_DENIED);
  if (writing) return unwritable;
  if (readOnly != nullptr) *readOnly = unwritable + "; it is open for reading only";
  return {};
}

}  // namespace

std::string DescribeStoreProblem(bool writing) { return DescribeStore(writing, nullptr); }

std::string StoreInUse() {
  const char* place = nullptr;
  (void)Registry().CheckStore(&place, nullptr);  // its failure is told elsewhere
  if (place == nullptr || *place == '\0') return {};
  return "the registry store " + ShownText(place, TextForm::kAnsi);
}

bool LeavesMissingStoreUnmade(const std::string& command,
                              const std::vector<std::string>& arguments) {
  if (command == "list" || command == "close") return true;
  if (command == "pass-phrase") {
    return std::find(arguments.begin(), arguments.end(), "reset") != arguments.end();
  }
  // Every registry action but import counts as reading, so export makes no store where there is
  // none.
  return command == "registry" && !WritesRegistryStore(command, arguments);
}

bool UsesRegistryStore(const std::string& command) {
  // typelib reads a file alone; the usage touches nothing.
  for (const char* user :
       {"list", "close", "pass-phrase", "registry", "script", "register", "unregister"}) {
    if (command == user) return true;
  }
  return false;
}

bool WritesRegistryStore(const std::string& command, const std::vector<std::string>& arguments) {
  const std::string first = arguments.empty() ? std::string() : arguments[0];
  if (command == "register" || command == "unregister") return true;
  if (command == "pass-phrase") return first == "set" || first == "reset";
  // Options may stand before the action (registry --code-page N import FILE).
  if (command == "registry") {
    return std::find(arguments.begin(), arguments.end(), "import") != arguments.end();
  }
  // Both of its actions write; any other is a usage error.
  if (command == "script") return true;
  return false;
}

bool StoreOpensOrSaysWhy(bool writing) {
  std::string readOnly;
  const std::string problem = DescribeStore(writing, &readOnly);
  if (!readOnly.empty()) std::fprintf(stderr, "kelvaron: note: %s\n", readOnly.c_str());
  if (problem.empty()) return true;
  std::fprintf(stderr, "kelvaron: %s\n", problem.c_str());
  return false;
}

bool StoreReadyFor(const std::string& command, const std::vector<std::string>& arguments) {
  if (!UsesRegistryStore(command)) return true;
  // Told before the store is checked, so that the check already runs under it. For pass-phrase
  // with reset both conditions hold: the command asks that no store be made, yet a store that is
  // there must take changes.
  if (LeavesMissingStoreUnmade(command, arguments)) Registry().LeaveMissingStoreUnmade();
  return StoreOpensOrSaysWhy(WritesRegistryStore(command, arguments));
}

}  // namespace kelvaron::tools
