// How the list shows heap figures.
#pragma once

#include <string>

#include "platform/types.h"

namespace kelvaron::tools {

enum class Units { kHuman, kBytes, kKilobytes, kMegabytes };

// The Flags value that selects a unit from the component.
platform::LONG FlagsFor(Units units);

// A figure that the component gave for those Flags, as text: bytes in
// B/KiB/MiB/GiB with one decimal for Human; the plain count for Bytes; the
// hundredths as a decimal for Kilobytes and Megabytes ("1.50").
std::string FormatFigure(platform::DWORD figure, Units units);

// UTF-8 text as a terminal may show it: a control character (C0, DEL, and
// the C1 controls U+0080..U+009F) and a backslash become escapes (\n, \r,
// \t, \e, \\, else \xNN for a byte and \u00NN for a C1 control), and so
// does every byte that is not part of valid UTF-8 (\xNN), so that a name can
// neither drive the terminal nor forge a line.
std::string TerminalText(const std::string& utf8);

// A JSON string literal of UTF-8 text.
std::string JsonString(const std::string& utf8);

}  // namespace kelvaron::tools
