// The text of a question asked on the terminal, and the reading of the
// answer: the pure parts of the terminal's question box.
#pragma once

#include <string>
#include <string_view>

namespace kelvaron::platform::posix {

// What the terminal shows: a warning sign and the caption on one line, the
// text's lines (CR LF or LF ended) as LF-ended lines, and the prompt
// "Yes/No? ". Every other control character (tabs too), which could move the
// cursor or change the terminal's state, and bytes that are no UTF-8 are
// shown as '?' (what the list's table escapes, this shows as '?'), so that a
// name inside the text cannot disguise the question. Throws std::bad_alloc
// when memory is short.
std::string RenderQuestion(std::string_view caption, std::string_view text);

// IDYES for "y" or "yes" in any case with blanks around it, else IDNO.
int ParseAnswer(std::string_view line);

}  // namespace kelvaron::platform::posix
