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

// The exit status of a usage error.
inline constexpr int kUsageStatus = 64;

// Says on standard error, in one line, what is wrong with the arguments of
// command (empty: with the command itself) and where its help is; gives
// kUsageStatus.
int UsageError(const std::string& command, const std::string& message);

}  // namespace kelvaron::tools
