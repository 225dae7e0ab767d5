/*
 * Bounds each CharNextA step by the text's NUL; HoldsBackslash walks with it.
 */
#include "registration/script_text.h"

#include "platform/ansi_text.h"

namespace kelvaron::registration {

LPCSTR NextCharacter(LPCSTR text) {
  LPCSTR next = platform::CharNextA(text);
  if (next == nullptr || next <= text) return text;
  // A lead byte right before the NUL could otherwise carry the step past it.
  for (LPCSTR byte = text + 1; byte < next; ++byte) {
    if (*byte == '\0') return byte;
  }
  return next;
}

bool HoldsBackslash(LPCSTR text) {
  for (; *text != '\0'; text = NextCharacter(text)) {
    if (*text == '\\') return true;
  }
  return false;
}

}  // namespace kelvaron::registration
