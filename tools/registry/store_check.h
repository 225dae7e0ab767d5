// The registry's store as the command's messages tell of it: a store that
// cannot be used is named, with its path and the reason, so that it is
// never taken for a registry that merely lacks the component.
#pragma once

#include <string>
#include <vector>

namespace kelvaron::tools {

// Empty where the registry keeps no store of ours (the system's registry on
// Windows) or its store opens and, when writing, takes changes. Else
// "the registry store PATH cannot be opened: ERROR_REGISTRY_CORRUPT (1015)",
// "the registry store PATH can be read but not written: ..." or, for a
// command that makes no store, "there is no registry store PATH ...".
std::string DescribeStoreProblem(bool writing);

// "the registry store PATH" for the store in use, for messages that tell
// what was read; empty where the registry keeps no store of ours.
std::string StoreInUse();

// Whether the command, with its arguments, only reads the registry or
// resets a setting in it: such a command makes no store where there is
// none, and says so (LeaveMissingStoreUnmade).
bool LeavesMissingStoreUnmade(const std::string& command,
                              const std::vector<std::string>& arguments);

// Whether the command (the first argument) reads or writes the registry.
bool UsesRegistryStore(const std::string& command);

// Whether the command, with its arguments, changes the registry: such a
// command is refused before it does anything where the store cannot be
// written, so that it never reports a success that wrote nothing.
bool WritesRegistryStore(const std::string& command, const std::vector<std::string>& arguments);

// For command (with its arguments read and found right), before it does
// anything: true when the store that it uses opens and, where it writes,
// takes changes; else false, having said why on standard error. A command
// that only reads, or resets, makes no store where there is none.
bool StoreReadyFor(const std::string& command, const std::vector<std::string>& arguments);

// True when the store opens, and takes changes where writing; else false,
// having said why on standard error. A store open for reading only says so
// on standard error, also when the command only reads.
bool StoreOpensOrSaysWhy(bool writing);

}  // namespace kelvaron::tools
