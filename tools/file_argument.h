// The files that commands are given by name: read whole, or refused with
// the reason the system gives ("/tmp: Is a directory").
#pragma once

#include <string>

namespace kelvaron::tools {

// The bytes of the file at path; false, with "PATH: reason" in error, when it
// cannot be opened or read. A pipe is read to its end.
bool ReadFileArgument(const std::string& path, std::string& bytes, std::string& error);

// True when the file at path can be opened and read; false, with
// "PATH: reason" in error, when not.
bool FileArgumentReadable(const std::string& path, std::string& error);

}  // namespace kelvaron::tools
