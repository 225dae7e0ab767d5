// Text between the registry and .reg files: the registry's names and strings
// are in the ANSI code page (UTF-8 on Linux), a .reg file is UTF-8, and the
// string data of hex(1), hex(2) and hex(7) values is UTF-16LE, as the format
// has it. Names and strings whose bytes are not text in the code page are
// told by IsAnsiText, so that nothing is turned into U+FFFD unseen.
#pragma once

#include <string>
#include <string_view>

namespace kelvaron::tools {

// Conversions that replace what is not text (U+FFFD, or the code page's
// default character): for text known to be valid.
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);
// The UTF-16LE bytes of ansi (NULs included).
std::string AnsiToUtf16Bytes(std::string_view ansi);

// Whether ansi is text in the ANSI code page: it comes back the same
// through UTF-16.
bool IsAnsiText(std::string_view ansi);
// The ANSI text of valid UTF-8; false when the code page cannot hold it all.
bool Utf8ToAnsiExact(std::string_view utf8, std::string& ansi);
// The ANSI text of UTF-16LE bytes; false for an odd number of them, a
// surrogate without its pair, or text the code page cannot hold.
bool Utf16BytesToAnsi(std::string_view bytes, std::string& ansi);

}  // namespace kelvaron::tools
