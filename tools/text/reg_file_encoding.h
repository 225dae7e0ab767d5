// The encodings a .reg file comes in, read strictly: UTF-16LE (regedit's
// "Windows Registry Editor Version 5.00" files), UTF-8 (ours), and the 8-bit
// ANSI code page of the Windows that wrote a REGEDIT4 file. Bytes that are
// not text in the encoding are refused, never replaced, so that two
// different names cannot become one.
#pragma once

#include <string>
#include <string_view>

namespace kelvaron::tools {

// The code page a REGEDIT4 file is read in unless another is named:
// Windows-1252, the ANSI code page of western Windows.
inline constexpr unsigned kDefaultRegeditCodePage = 1252;

// Whether CodePageToUtf8 reads codePage: 1252 (Windows-1252), 28591
// (ISO-8859-1) and 65001 (UTF-8).
bool IsSupportedCodePage(unsigned codePage);

// The UTF-8 text of UTF-16LE bytes, NULs kept; false for an odd number of
// bytes or a surrogate without its pair.
bool Utf16LeToUtf8(std::string_view bytes, std::string& utf8);

// The UTF-8 text of bytes in codePage, NULs kept; false for a byte (or
// sequence) that the code page does not define, or a code page it does not
// read. UTF-8 (65001) must be well-formed: no overlong forms, surrogates or
// code points past U+10FFFF.
bool CodePageToUtf8(std::string_view bytes, unsigned codePage, std::string& utf8);

}  // namespace kelvaron::tools
