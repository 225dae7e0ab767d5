// The one policy for text from outside (program names, registry names, a
// file's bytes) that is shown on a terminal: what it is given as it is, and
// what is held back because it could move the cursor, change the terminal's
// state or forge a line. Each place that shows such text (the list's table
// and the command's messages as escapes, the question box as '?') shows
// what is held back in its own form, but all hold back the same characters.
#pragma once

#include <cstddef>
#include <string_view>

namespace kelvaron::base {

enum class TerminalKind {
  // A well-formed character that is no control: shown as it is.
  kShown,
  // A control character: C0 (line breaks and tabs too), DEL, and the C1
  // controls U+0080..U+009F.
  kControl,
  // Bytes that are no well-formed UTF-8.
  kNotText,
};

struct TerminalCharacter {
  TerminalKind kind;
  // The code point for kShown and kControl.
  char32_t codePoint;
  // Bytes taken: the character, or for kNotText the longest start of a
  // well-formed sequence found there (at least 1).
  std::size_t length;
};

// The character at the start of text, which must not be empty.
TerminalCharacter ReadTerminalCharacter(std::string_view text);

}  // namespace kelvaron::base
