// UTF-8 read strictly and written: one character decoded at a time (well-formed
// sequences only: no overlong forms, surrogates or code points past U+10FFFF),
// a code point encoded, whole texts checked, and the boundaries between
// characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvaron::base {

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

// Whether all of text is well-formed UTF-8. NULs are text.
bool IsWellFormedUtf8(std::string_view text);

// Appends the UTF-8 form of codePoint as EncodeUtf8 writes it. Throws
// std::bad_alloc.
void AppendUtf8(char32_t codePoint, std::string& out);

}  // namespace kelvaron::base
