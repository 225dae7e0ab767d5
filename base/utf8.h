// UTF-8, the ANSI code page on Linux: decoding one character at a time,
// encoding, and the boundaries between characters.
#pragma once

#include <cstddef>

namespace kelvaron::platform::posix {

constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Character {
  // The code point of a well-formed sequence; kReplacementCharacter else.
  char32_t codePoint;
  // Bytes taken: the whole sequence when well-formed, else the longest start
  // of a well-formed sequence found there (at least 1).
  std::size_t length;
  bool wellFormed;
};

// The character at text, reading at most available bytes. Continuation bytes
// are checked one by one, so for NUL-terminated text it never reads past the
// NUL even when available is larger.
Utf8Character DecodeUtf8(const char* text, std::size_t available);

// Writes the UTF-8 form of codePoint (at most 4 bytes; a surrogate or a value
// past U+10FFFF as U+FFFD) and gives its length.
std::size_t EncodeUtf8(char32_t codePoint, char (&bytes)[4]);

// The length of the longest start of text[0, length) that does not end in the
// middle of a well-formed character.
std::size_t WholeCharactersPrefix(const char* text, std::size_t length);

}  // namespace kelvaron::platform::posix
