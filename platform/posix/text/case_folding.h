// Text compared without regard to case on Linux, where ANSI text is UTF-8:
// folding lowers the case of ASCII letters and of the letters of Latin-1,
// Latin Extended-A, Greek and Cyrillic; every other byte stays as it is, so
// that any text, even one that is not UTF-8, has a folded form of the same
// length. lstrcmpiA and the registry store's names fold alike.
#pragma once

#include <cstddef>

namespace kelvaron::platform::posix {

// The folded form of the character that begins at text, of which available
// bytes (at least 1) may be read: a letter's two-byte sequence, or one byte.
// length is the number of bytes both of the character and of its folded
// form.
struct FoldedCharacter {
  char bytes[2];
  std::size_t length;
};

FoldedCharacter FoldCharacter(const char* text, std::size_t available);

}  // namespace kelvaron::platform::posix
