// The pieces of the .reg text format ("Windows Registry Editor Version
// 5.00"): the header, key sections, and one line for each value:
//   @="text"                 the default value, as REG_SZ
//   "name"="text"            REG_SZ, with \ and " written \\ and \"
//   "name"=dword:0000002a    REG_DWORD of four bytes
//   "name"=hex:01,ff         REG_BINARY
//   "name"=hex(N):..         any other type N (hex): 0, 2 (REG_EXPAND_SZ),
//                            7 (REG_MULTI_SZ), b (REG_QWORD), ...
//   "name"=rawhex(N):4d,fc   ours alone: the bytes of a REG_SZ (1),
//                            REG_EXPAND_SZ (2) or REG_MULTI_SZ (7) that are
//                            not text in the registry's code page, as stored
// Long hex lists go on over lines that end in a backslash. The string data
// of hex(1), hex(2) and hex(7) is UTF-16LE; the rest of the file is UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace kelvaron::tools {

inline constexpr char kRegFileHeader[] = "Windows Registry Editor Version 5.00";
// The header of the older format, whose string data in hex(N) is ANSI.
inline constexpr char kRegFileOldHeader[] = "REGEDIT4";
// The start of the form that keeps a string's stored bytes, which other
// tools do not read.
inline constexpr char kRegFileRawHex[] = "rawhex";

// text between quotes, with \ and " escaped.
std::string QuoteRegText(std::string_view utf8);

// The line (or lines, each but the last ending in a backslash) of one value,
// without the final newline. name and data are as the registry gives them
// (ANSI); an empty name is the default value. portable, when given, tells
// whether other tools read the line (false for the rawhex form).
std::string FormatRegValue(std::string_view name, platform::DWORD type, const std::string& data,
                           bool* portable = nullptr);

}  // namespace kelvaron::tools
