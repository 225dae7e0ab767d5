/*
 * Formats byte counts and escapes text for the two outputs, terminal and JSON. FormatFigure stands
 * alone. TerminalText and JsonString share CommonEscape for the escapes that both forms spell
 * alike, and each then adds its own rules for the remaining bytes.
 */
#include "tools/text/figure_format.h"

#include <cstdio>
#include <string_view>

#include "base/terminal_text.h"

namespace kelvaron::tools {

std::string FormatFigure(std::uint64_t bytes, Units units) {
  char text[48];
  switch (units) {
    case Units::kBytes:
      std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(bytes));
      break;
    case Units::kKilobytes:
    case Units::kMegabytes: {
      // Integer division rounds down: 1100 bytes in kilobytes give 110000 / 1024 = 107 hundredths.
      const std::uint64_t hundredths =
          bytes * 100u / (units == Units::kKilobytes ? 1024u : 1048576u);
      // The fraction is padded to two digits: 107 hundredths must print as "1.07", not "1.7".
      std::snprintf(text, sizeof text, "%llu.%02llu",
                    static_cast<unsigned long long>(hundredths / 100),
                    static_cast<unsigned long long>(hundredths % 100));
      break;
    }
    case Units::kHuman: {
      static const char* const kSuffixes[] = {"KiB", "MiB", "GiB"};
      if (bytes < 1024) {
        std::snprintf(text, sizeof text, "%llu B", static_cast<unsigned long long>(bytes));
        break;
      }
      double value = static_cast<double>(bytes) / 1024.0;
      int suffix = 0;
      // The limit keeps suffix inside kSuffixes, so larger figures stay in GiB: 2 TiB prints as
      // "2048.0 GiB".
      while (value >= 1024.0 && suffix < 2) {
        value /= 1024.0;
        ++suffix;
      }
      std::snprintf(text, sizeof text, "%.1f %s", value, kSuffixes[suffix]);
      break;
    }
  }
  return text;
}

namespace {

// The escape that the table and JSON both give a byte, or nullptr.
const char* CommonEscape(unsigned char byte) {
  // Only escapes that are valid in JSON belong here; "\e" is not, so TerminalText adds it itself.
  switch (byte) {
    case '\\':
      return "\\\\";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      return nullptr;
  }
}

void AppendEscape(std::string& out, const char* format, unsigned value) {
  // The formats used here write at most six characters.
  char escape[16];
  std::snprintf(escape, sizeof escape, format, value);
  out += escape;
}

}  // namespace

std::string TerminalText(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    // The reader gets the whole rest of the text and reports how many bytes the next character
    // takes; the loop advances by that length.
    const base::TerminalCharacter character =
        base::ReadTerminalCharacter(std::string_view(utf8).substr(at));
    const auto byte = static_cast<unsigned char>(utf8[at]);
    switch (character.kind) {
      case base::TerminalKind::kShown:
        // A backslash is doubled so that a literal "\n" in a name cannot be mistaken for an
        // escaped line feed.
        if (byte == '\\') {
          out += "\\\\";
        } else {
          out.append(utf8, at, character.length);
        }
        break;
      case base::TerminalKind::kControl:
        // The short escapes are tried first; otherwise a line feed would come out as \x0a.
        if (const char* escape = CommonEscape(byte)) {
          out += escape;
        } else if (character.codePoint == 0x1B) {
          out += "\\e";
        } else if (character.codePoint < 0x80) {
          AppendEscape(out, "\\x%02x", static_cast<unsigned>(character.codePoint));
        } else {
          AppendEscape(out, "\\u%04x", static_cast<unsigned>(character.codePoint));
        }
        break;
      case base::TerminalKind::kNotText:
        for (std::size_t i = 0; i < character.length; ++i) {
          // The cast to unsigned char stops sign extension: where char is signed, byte FF would
          // otherwise print as \xffffffff.
          AppendEscape(out, "\\x%02x", static_cast<unsigned char>(utf8[at + i]));
        }
        break;
    }
    at += character.length;
  }
  return out;
}

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    // Compared as a signed char, the bytes of a multi-byte character would count as below 0x20 and
    // be escaped one by one.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"') {
      out += "\\\"";
    } else if (const char* escape = CommonEscape(byte)) {
      out += escape;
    } else if (byte < 0x20) {
      AppendEscape(out, "\\u%04x", byte);
    } else {
      // Bytes from 0x80 up are copied unchecked, so the caller must pass valid UTF-8 to get valid
      // JSON.
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace kelvaron::tools
