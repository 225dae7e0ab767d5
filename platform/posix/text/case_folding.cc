#include "platform/posix/text/case_folding.h"

#include <cstdint>

#include "base/utf8.h"

namespace kelvaron::platform::posix {
namespace {

// The lower-case letter of code point c (U+0080 to U+07FF), or c.
char32_t LowerTwoByteLetter(char32_t c) {
  // Latin-1: À to Þ but for ×.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c == 0x178) return 0xFF;  // Ÿ
  // Latin Extended-A: pairs of capital and small letter.
  const bool evenCapital =
      (c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
  const bool oddCapital = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
  if ((evenCapital && c % 2 == 0) || (oddCapital && c % 2 == 1)) return c + 1;
  // Greek: Α to Ω (U+03A2 is unassigned), and the final sigma as sigma.
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
  if (c == 0x3C2) return 0x3C3;
  // Cyrillic: Ѐ to Џ, and А to Я.
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  return c;
}

}  // namespace

FoldedCharacter FoldCharacter(const char* text, std::size_t available) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  if (lead >= 'A' && lead <= 'Z') return {{static_cast<char>(lead + ('a' - 'A'))}, 1};
  // Only a well-formed two-byte sequence can be a letter that folds.
  const base::Utf8Character character = base::DecodeUtf8(text, available);
  if (!character.wellFormed || character.length != 2) return {{text[0]}, 1};
  // Every lower-case letter above is a two-byte sequence again.
  char bytes[4];
  static_cast<void>(base::EncodeUtf8(LowerTwoByteLetter(character.codePoint), bytes));
  return {{bytes[0], bytes[1]}, 2};
}

}  // namespace kelvaron::platform::posix
