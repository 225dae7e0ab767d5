#include "base/terminal_text.h"

#include "base/utf8.h"

namespace kelvaron::base {

TerminalCharacter ReadTerminalCharacter(std::string_view text) {
  const Utf8Character character = DecodeUtf8(text.data(), text.size());
  if (!character.wellFormed) return {TerminalKind::kNotText, character.codePoint, character.length};
  const char32_t codePoint = character.codePoint;
  const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
  return {control ? TerminalKind::kControl : TerminalKind::kShown, codePoint, character.length};
}

}  // namespace kelvaron::base
