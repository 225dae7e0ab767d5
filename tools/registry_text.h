// Text between the registry and .reg files: the registry's names and strings
// are in the ANSI code page (UTF-8 on Linux), a .reg file is UTF-8, and the
// string data of hex(1), hex(2) and hex(7) values is UTF-16LE, as the format
// has it. Bytes that are not text in the code page become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace kelvaron::tools {

std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);
// The UTF-16LE bytes of ansi (NULs included).
std::string AnsiToUtf16Bytes(std::string_view ansi);
// False for an odd number of bytes.
bool Utf16BytesToAnsi(std::string_view bytes, std::string& ansi);
// The UTF-8 text of UTF-16LE bytes; false for an odd number of them.
bool Utf16BytesToUtf8(std::string_view bytes, std::string& utf8);

}  // namespace kelvaron::tools
