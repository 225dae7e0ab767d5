// UTF-16 read one character at a time, and UTF-16 text as UTF-8: with an
// unpaired surrogate replaced (for text that must be written whatever it
// holds) or refused (for text that must come through unchanged).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvaron::base {

struct Utf16Character {
  // The code point of a well-formed unit or pair; U+FFFD for an unpaired
  // surrogate.
  char32_t codePoint;
  // Units taken: 2 for a pair, else 1 (0 only when nothing was available).
  std::size_t length;
  bool wellFormed;
};

// The character at units, reading at most available units.
Utf16Character DecodeUtf16(const char16_t* units, std::size_t available);

// The UTF-8 form of text, each unpaired surrogate as U+FFFD. Throws
// std::bad_alloc.
std::string Utf8FromUtf16(std::u16string_view text);

// The UTF-8 form of text into utf8; false, with utf8 cleared, when text holds
// an unpaired surrogate. NULs are kept. Throws std::bad_alloc.
bool WellFormedUtf16ToUtf8(std::u16string_view text, std::string& utf8);

}  // namespace kelvaron::base
