// What `kelvaron --help`, `kelvaron help COMMAND` and `kelvaron COMMAND
// --help` print, and the one line of a usage error.
#pragma once

#include <string>

namespace kelvaron::tools {

// Whether command is one that has a help of its own.
bool HasHelp(const std::string& command);

// Prints the help of command (its usage lines and options), or the
// overview of every command when command is empty, to standard output.
// Gives the exit status: 0, or 2 for a command without help.
int PrintHelp(const std::string& command);

}  // namespace kelvaron::tools
