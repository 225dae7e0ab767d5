// The tokenizer: white space, and tokens plain or between apostrophes.
#include <cstring>

#include "platform/automation/automation_results.h"
#include "platform/constants.h"
#include "registration/script_parser.h"
#include "registration/script_text.h"

namespace kelvaron::registration {

using namespace platform;

namespace {

// Stores the character [from, to) after the length bytes of buffer. It must
// find the token shorter than capacity - 2 bytes, and the whole character
// must fit with the NUL: so a character of one or two bytes is refused only
// by the first rule, and a longer one (UTF-8 on Linux) never overflows.
bool Store(LPSTR buffer, int capacity, int& length, LPCSTR from, LPCSTR to) {
  const int bytes = static_cast<int>(to - from);
  if (length >= capacity - 2 || length + bytes + 1 > capacity) return false;
  std::memcpy(buffer + length, from, static_cast<std::size_t>(bytes));
  length += bytes;
  return true;
}

}  // namespace

HRESULT ScriptParser::Expected(LPCSTR at, const char* what) {
  if (fault_.expected == nullptr && text_ != nullptr && at != nullptr && at >= text_) {
    fault_ = SyntaxFault{static_cast<SIZE_T>(at - text_), what};
  }
  return DISP_E_EXCEPTION;
}

void ScriptParser::SkipBlanks() {
  while (IsBlank(*cursor_)) cursor_ = NextCharacter(cursor_);
}

HRESULT ScriptParser::ReadToken(LPSTR buffer, int capacity) {
  if (buffer == nullptr || capacity < 1) return DISP_E_EXCEPTION;
  buffer[0] = '\0';
  SkipBlanks();
  tokenStart_ = cursor_;
  if (*cursor_ == '\0') return Expected(cursor_, "more text: the script ends inside a block");
  int length = 0;
  if (*cursor_ != '\'') {
    while (*cursor_ != '\0' && !IsBlank(*cursor_)) {
      LPCSTR next = NextCharacter(cursor_);
      if (!Store(buffer, capacity, length, cursor_, next)) {
        buffer[0] = '\0';
        return Expected(tokenStart_, "a shorter word");
      }
      cursor_ = next;
    }
  } else {
    cursor_ = NextCharacter(cursor_);
    for (;;) {
      if (*cursor_ == '\0') {
        buffer[0] = '\0';
        return Expected(tokenStart_, "an apostrophe to close the quoted name that begins here");
      }
      if (*cursor_ == '\'') {
        LPCSTR after = NextCharacter(cursor_);
        if (*after != '\'') {
          cursor_ = after;
          break;
        }
        // Two apostrophes stand for one.
        cursor_ = after;
      }
      LPCSTR next = NextCharacter(cursor_);
      if (!Store(buffer, capacity, length, cursor_, next)) {
        buffer[0] = '\0';
        return Expected(tokenStart_, "a shorter word");
      }
      cursor_ = next;
    }
  }
  buffer[length] = '\0';
  return S_OK;
}

}  // namespace kelvaron::registration
