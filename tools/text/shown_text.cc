#include "tools/text/shown_text.h"

#include "tools/text/figure_format.h"
#include "tools/text/registry_text.h"

namespace kelvaron::tools {

namespace {

// ANSI text converts whole; what is not text in the code page goes to the
// escape as bytes, which is what it is on Linux either way.
std::string Utf8Of(std::string_view text, TextForm form) {
  return form == TextForm::kAnsi && IsAnsiText(text) ? AnsiToUtf8(text) : std::string(text);
}

}  // namespace

std::string ShownText(std::string_view text, TextForm form) {
  return Utf8ToAnsi(TerminalText(Utf8Of(text, form)));
}

std::string ShownKeyName(std::string_view name, TextForm form) {
  // Split once in UTF-8, where no byte of a character is a backslash (in a
  // double-byte code page a trail byte may be).
  const std::string utf8 = Utf8Of(name, form);
  std::string shown;
  for (std::size_t start = 0;;) {
    const std::size_t end = utf8.find('\\', start);
    shown += TerminalText(utf8.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) return Utf8ToAnsi(shown);
    shown += '\\';
    start = end + 1;
  }
}

}  // namespace kelvaron::tools
