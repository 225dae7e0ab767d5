// Names, texts and bytes from outside the command (its arguments, the
// registry's names and strings, a file's content) as its messages show
// them: escaped as the list table escapes program names (TerminalText), so
// that none can drive the terminal or forge a line of a message, and in the
// ANSI code page that the messages are written in (UTF-8 on Linux).
#pragma once

#include <string>
#include <string_view>

namespace kelvaron::tools {

// UTF-8 (a .reg file's text as it was decoded), or the ANSI code page (the
// command line, the registry's names); bytes that are not text in it are
// shown as bytes (\xNN).
enum class TextForm { kUtf8, kAnsi };

std::string ShownText(std::string_view text, TextForm form = TextForm::kUtf8);

// A key's full name (HKEY_CURRENT_USER\Software\X): each of its names
// shown as ShownText shows it, the backslashes between them kept as they
// are, since a key's name cannot hold one.
std::string ShownKeyName(std::string_view name, TextForm form = TextForm::kUtf8);

}  // namespace kelvaron::tools
