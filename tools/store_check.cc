/*
 * Asks the registry whether its store can be used and puts the answer into words.
 * DescribeStoreProblem does the check and builds the message; StoreOpensOrSaysWhy prints that
 * message to stderr for callers that need only a yes or no. UsesRegistryStore decides by command
 * name alone and does not touch the store.
 */
#include "tools/store_check.h"
#include "tools/shown_text.h"

#include <cstdio>

#include "platform/constants.h"
#include "platform/services.h"
#include "tools/result_names.h"

namespace kelvaron::tools {

using namespace platform;

std::string DescribeStoreProblem(bool writing) {
  const char* place = nullptr;
  bool writable = true;
  const LONG opened = Registry().CheckStore(&place, &writable);
  // A null place means that there is no store to report on, so the result of opening is not looked
  // at.
  if (place == nullptr) return {};
  // Without a path: no home folder, or a variable set to name none.
  const std::string store =
      *place != '\0'                 ? "the registry store " + ShownText(place, TextForm::kAnsi)
      : opened == ERROR_BAD_PATHNAME ? "the registry store (KELVARON_REGISTRY is set but empty: "
                                       "name a file, or unset it for the default store)"
                                     : "the registry store (there is no home folder)";
  if (opened != ERROR_SUCCESS) return store + " cannot be opened: " + DescribeError(opened);
  // A read-only store is a problem only for a caller that means to write.
  if (writing && !writable) {
    return store + " can be read but not written: " + DescribeError(ERROR_ACCESS_DENIED);
  }
  return {};
}

bool UsesRegistryStore(const std::string& command) {
  // typelib reads a file alone; the usage touches nothing.
  for (const char* user :
       {"list", "close", "pass-phrase", "registry", "script", "register", "unregister"}) {
    if (command == user) return true;
  }
  return false;
}

bool StoreOpensOrSaysWhy() {
  // Passing false lets a store that can be read but not written through.
  const std::string problem = DescribeStoreProblem(false);
  if (problem.empty()) return true;
  std::fprintf(stderr, "kelvaron: %s\n", problem.c_str());
  return false;
}

}  // namespace kelvaron::tools
