// Walking, comparing and copying ANSI text, which on Linux is UTF-8.
#include "platform/ansi_text.h"

#include <cstddef>
#include <cstring>

#include "base/utf8.h"
#include "platform/constants.h"
#include "platform/posix/common/bool_result.h"
#include "platform/posix/text/case_folding.h"

namespace kelvaron::platform {
namespace {

// Bytes of the character at text: a whole well-formed sequence, else 1.
std::size_t CharacterLength(LPCSTR text) {
  base::Utf8Character character = base::DecodeUtf8(text, static_cast<std::size_t>(-1));
  return character.wellFormed ? character.length : 1;
}

// The folded bytes of a NUL-terminated text, one at a time, the NUL last.
class FoldedBytes {
 public:
  explicit FoldedBytes(LPCSTR text) : next_(text) {}
  unsigned char Next() {
    if (at_ == character_.length) {
      // A lead byte is not NUL, so the byte after it can be read.
      character_ = posix::FoldCharacter(next_, 2);
      next_ += character_.length;
      at_ = 0;
    }
    return static_cast<unsigned char>(character_.bytes[at_++]);
  }

 private:
  LPCSTR next_;
  posix::FoldedCharacter character_{{}, 0};
  std::size_t at_ = 0;
};

// A null string compares as the empty one.
LPCSTR OrEmpty(LPCSTR text) { return text != nullptr ? text : ""; }

}  // namespace

LPSTR CharNextA(LPCSTR text) {
  if (text == nullptr) return nullptr;
  if (*text == '\0') return const_cast<LPSTR>(text);
  return const_cast<LPSTR>(text + CharacterLength(text));
}

BOOL IsDBCSLeadByte(BYTE /*testChar*/) { return posix::kFalse; }

int lstrcmpiA(LPCSTR first, LPCSTR second) {
  // Case aside as the registry store compares names, in the byte order of
  // the folded forms.
  FoldedBytes a(OrEmpty(first));
  FoldedBytes b(OrEmpty(second));
  for (;;) {
    const unsigned char x = a.Next();
    const unsigned char y = b.Next();
    if (x != y) return x < y ? -1 : 1;
    if (x == '\0') return 0;
  }
}

int lstrcmpA(LPCSTR first, LPCSTR second) {
  int order = std::strcmp(OrEmpty(first), OrEmpty(second));
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

LPSTR lstrcpynA(LPSTR destination, LPCSTR source, int maxLength) {
  if (destination == nullptr || source == nullptr) return nullptr;
  if (maxLength <= 0) return destination;
  auto room = static_cast<std::size_t>(maxLength) - 1;  // for bytes before the NUL
  std::size_t copied = 0;
  while (source[copied] != '\0') {
    std::size_t length = CharacterLength(source + copied);
    if (copied + length > room) break;
    copied += length;
  }
  std::memmove(destination, source, copied);
  destination[copied] = '\0';
  return destination;
}

int lstrlenA(LPCSTR text) {
  if (text == nullptr) return 0;
  std::size_t length = std::strlen(text);
  return length > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(length);
}

int lstrlenW(LPCOLESTR text) {
  if (text == nullptr) return 0;
  int length = 0;
  while (text[length] != u'\0' && length < 0x7FFFFFFF) ++length;
  return length;
}

UINT GetACP() { return CP_UTF8; }

}  // namespace kelvaron::platform
