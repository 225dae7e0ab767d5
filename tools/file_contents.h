// The whole of a file named on the command line, or why it cannot be read.
#pragma once

#include <string>

namespace kelvaron::tools {

// Gives true with the file's bytes in contents, or false with the reason in
// reason ("Is a directory", "Permission denied", ...).
bool ReadFileContents(const std::string& path, std::string& contents, std::string& reason);

}  // namespace kelvaron::tools
