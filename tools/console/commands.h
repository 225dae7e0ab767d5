// The subcommands of `kelvaron`. Each gives the process's exit status.
#pragma once

#include <string>
#include <vector>

namespace kelvaron::tools {

using Arguments = std::vector<std::string>;

int ListCommand(const Arguments& arguments);
int CloseCommand(const Arguments& arguments);
int PassPhraseCommand(const Arguments& arguments);
int TypelibCommand(const Arguments& arguments);
int RegistryCommand(const Arguments& arguments);
int ScriptCommand(const Arguments& arguments);
int RegisterCommand(const Arguments& arguments);
int UnregisterCommand(const Arguments& arguments);

// Prints the usage to standard error and gives the status for a usage error.
int UsageError(const std::string& message);

}  // namespace kelvaron::tools
