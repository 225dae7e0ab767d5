#include "platform/posix/terminal/question_text.h"

#include "base/terminal_text.h"
#include "platform/constants.h"

namespace kelvaron::platform::posix {
namespace {

constexpr std::string_view kWarningSign = "\xE2\x9A\xA0";  // U+26A0 WARNING SIGN
constexpr std::string_view kPrompt = "Yes/No? ";

// Appends text with every line break as LF when keepLines, else as a space,
// and every other character that a terminal is not given as it is (the one
// policy of base/terminal_text.h) as '?'.
void AppendShown(std::string& out, std::string_view text, bool keepLines) {
  std::size_t position = 0;
  while (position < text.size()) {
    const std::string_view rest = text.substr(position);
    if (rest.starts_with("\r\n")) {
      ++position;
      continue;
    }
    const base::TerminalCharacter character = base::ReadTerminalCharacter(rest);
    if (character.kind == base::TerminalKind::kShown) {
      out.append(rest.data(), character.length);
    } else if (character.kind == base::TerminalKind::kControl && character.codePoint == '\n') {
      out += keepLines ? '\n' : ' ';
    } else {
      out += '?';
    }
    position += character.length;
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only text is folded, so the second argument must already be in lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (LowerAscii(text[i]) != lower[i]) return false;
  }
  return true;
}

}  // namespace

std::string RenderQuestion(std::string_view caption, std::string_view text) {
  std::string out;
  out.reserve(kWarningSign.size() + caption.size() + text.size() + kPrompt.size() + 4);
  out += kWarningSign;
  out += ' ';
  AppendShown(out, caption, false);
  out += '\n';
  AppendShown(out, text, true);
  // "Delete?" and "Delete?\n" thus look the same, with the prompt on the next line and no blank
  // line between.
  if (!text.empty() && out.back() != '\n') out += '\n';
  out += kPrompt;
  return out;
}

int ParseAnswer(std::string_view line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  return EqualsIgnoringCase(line, "y") || EqualsIgnoringCase(line, "yes") ? IDYES : IDNO;
}

}  // namespace kelvaron::platform::posix
