// Making the changes that a .reg file asks for (reg_file_parser.h), in the
// file's order: a [KEY] section makes its key (and the keys on the way),
// then sets its values or removes those written =-; a [-KEY] removes the key
// with everything under it. Removing what is not there is no failure.
#pragma once

#include <string>
#include <vector>

#include "platform/registry_services.h"
#include "tools/reg_file_parser.h"

namespace kelvaron::tools {

// Gives ERROR_SUCCESS, or the registry's error for the first change that
// failed, with which it was in error. Where the store keeps whole batches
// (our Linux store) the changes are one: all of them are committed or none,
// also for a process killed meanwhile. The system's registry on Windows
// keeps those made before a failure; undone, when given, tells whether a
// failure left the registry as it was.
platform::LONG ApplyRegChanges(platform::RegistryServices& registry,
                               const std::vector<RegKeyChange>& changes, std::string& error,
                               bool* undone = nullptr);

// Deletes root\path with its sub-keys, deepest first, at any depth;
// ERROR_SUCCESS also when there was no such key.
platform::LONG DeleteRegistryTree(platform::RegistryServices& registry, platform::HKEY root,
                                  const std::string& path);

}  // namespace kelvaron::tools
