// Making the changes that a .reg file asks for (reg_file_parser.h), in the
// file's order: a [KEY] section makes its key (and the keys on the way),
// then sets its values or removes those written =-; a [-KEY] removes the key
// with everything under it. Removing what is not there is no failure.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/registry_services.h"
#include "tools/reg_files/reg_file_lines.h"
#include "tools/reg_files/reg_file_parser.h"

namespace kelvaron::tools {

// How an import of a file ended.
struct ImportReport {
  RegFileRead read = RegFileRead::kWhole;  // kStopped: the registry failed
  platform::LONG result = 0;               // the registry's error, or 0
  std::string error;                       // what failed
  bool undone = true;                      // whether a failure left the registry as it was
  std::size_t keys = 0;                    // the file's sections
};

// Reads the .reg file of source and makes its changes as it reads them.
// Where the store keeps whole batches (our Linux store) they are one batch:
// all of them are committed or none, also for a process killed meanwhile,
// and a file not of the format changes nothing. Where it keeps none (the
// system's registry on Windows) the whole file is read once to check it,
// then again to make its changes; a failure of the registry's keeps those
// made before it. Either way only a line of the file is held at a time.
// Gives report.result, ERROR_SUCCESS when the file was read whole and
// every change made.
platform::LONG ImportRegFile(platform::RegistryServices& registry, ByteSource& source,
                             unsigned codePage, ImportReport& report);

// The same for changes already read. Gives ERROR_SUCCESS, or the
// registry's error for the first change that failed, with which it was in
// error; undone, when given, tells whether a failure left the registry as
// it was.
platform::LONG ApplyRegChanges(platform::RegistryServices& registry,
                               const std::vector<RegKeyChange>& changes, std::string& error,
                               bool* undone = nullptr);

// Deletes root\path with its sub-keys, deepest first, at any depth;
// ERROR_SUCCESS also when there was no such key.
platform::LONG DeleteRegistryTree(platform::RegistryServices& registry, platform::HKEY root,
                                  const std::string& path);

}  // namespace kelvaron::tools
