// The executable name of a running process, as Windows gives it: the base
// name of the program's file. The kernel keeps a short name (cut at 15
// bytes); a name of exactly that length is completed from the program's file
// or its argv[0] when one of them begins with it.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/constants.h"
#include "platform/types.h"

namespace kelvaron::platform::posix {

// The length at which the kernel cuts the short name of a process.
constexpr std::size_t kShortNameLength = 15;
// The longest name written, leaving room for the NUL in szExeFile.
constexpr std::size_t kLongestExeName = MAX_PATH - 1;

// The base name of the program's file, from the target of /proc/PID/exe:
// after the last '/', without the " (deleted)" that marks a removed file.
std::string_view BaseNameOfExeLink(std::string_view link);

// The base name of argv[0], from the text of /proc/PID/cmdline: its first
// NUL-ended string after the last '/'. Empty when whole is false (the text
// was cut by the reader) and no NUL ends argv[0] within it.
std::string_view BaseNameOfArgv0(std::string_view cmdline, bool whole);

// True when candidate can be the name that the kernel cut to shortName.
bool ExtendsShortName(std::string_view candidate, std::string_view shortName);

// Makes the name of process id out of the `length` bytes read from its
// /proc/PID/comm into name: NUL-terminated, at most kLongestExeName bytes,
// and completed when the kernel cut it short, reading relative to procFd
// (the /proc directory). Gives 0, or the errno value of a read that failed
// for want of a resource (EMFILE, ENOMEM, ...): a name left short for that
// reason would be a wrong one. A process that is gone, or whose files are not
// ours to read, keeps its short name.
int FinishProcessName(int procFd, DWORD id, std::size_t length, char (&name)[MAX_PATH]);

}  // namespace kelvaron::platform::posix
