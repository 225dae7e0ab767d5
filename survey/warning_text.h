// The text of the warning box shown before a program is closed: five lines,
// each ended by CR LF, the last one the program's name in double quotes.
#pragma once

#include "platform/types.h"

namespace kelvaron::survey {

inline constexpr char kWarningCaption[] = "WARNING";
inline constexpr char kWarningFormat[] =
    "A script or program has requested closing of an application.\r\n"
    "This should only be used when a program\r\n"
    "cannot be closed normally.\r\n"
    "PROGRAM:\r\n"
    "\"%s\"\r\n";
// Names of at most 259 characters need at most 405 bytes with the NUL.
inline constexpr platform::DWORD kWarningTextSize = 512;
inline constexpr platform::DWORD kLongestWarnedName = 259;

}  // namespace kelvaron::survey
