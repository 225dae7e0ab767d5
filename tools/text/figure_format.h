// How the list shows heap figures.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

namespace kelvaron::tools {

enum class Units { kHuman, kBytes, kKilobytes, kMegabytes };

// A figure of bytes as text: in B/KiB/MiB/GiB with one decimal for Human;
// the plain count for Bytes; for Kilobytes and Megabytes the hundredths that
// the component's Flags 1 and 2 give (bytes x 100 / 1024 or / 1048576,
// rounded down) as a decimal ("1.50"), here of the exact 64-bit count.
std::string FormatFigure(std::uint64_t bytes, Units units);

// UTF-8 text as a terminal may show it: a control character (C0, DEL, and
// the C1 controls U+0080..U+009F) and a backslash become escapes (\n, \r,
// \t, \e, \\, else \xNN for a byte and \u00NN for a C1 control), and so
// does every byte that is not part of valid UTF-8 (\xNN), so that a name can
// neither drive the terminal nor forge a line.
std::string TerminalText(const std::string& utf8);

// A JSON string literal of UTF-8 text.
std::string JsonString(const std::string& utf8);

}  // namespace kelvaron::tools
