#include "tools/text/figure_format.h"

#include <cstdio>

namespace kelvaron::tools {

std::string FormatFigure(std::uint64_t bytes, Units units) {
  char text[48];
  switch (units) {
    case Units::kBytes:
      std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(bytes));
      break;
    case Units::kKilobytes:
    case Units::kMegabytes: {
      const std::uint64_t hundredths =
          bytes * 100u / (units == Units::kKilobytes ? 1024u : 1048576u);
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

// The length of the valid UTF-8 sequence that starts at text[at], or 0.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

// The escape that the table and JSON both give a byte, or nullptr.
const char* CommonEscape(unsigned char byte) {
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
  char escape[8];
  std::snprintf(escape, sizeof escape, format, value);
  out += escape;
}

}  // namespace

std::string TerminalText(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[at]);
    if (byte < 0x80) {
      ++at;
      if (const char* escape = CommonEscape(byte)) {
        out += escape;
      } else if (byte == 0x1B) {
        out += "\\e";
      } else if (byte < 0x20 || byte == 0x7F) {
        AppendEscape(out, "\\x%02x", byte);
      } else {
        out += static_cast<char>(byte);
      }
      continue;
    }
    const std::size_t length = Utf8SequenceLength(utf8, at);
    if (length == 0) {
      AppendEscape(out, "\\x%02x", byte);
      ++at;
    } else if (byte == 0xC2 && static_cast<unsigned char>(utf8[at + 1]) <= 0x9F) {
      AppendEscape(out, "\\u%04x", static_cast<unsigned char>(utf8[at + 1]));
      at += length;
    } else {
      out.append(utf8, at, length);
      at += length;
    }
  }
  return out;
}

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"') {
      out += "\\\"";
    } else if (const char* escape = CommonEscape(byte)) {
      out += escape;
    } else if (byte < 0x20) {
      AppendEscape(out, "\\u%04x", byte);
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace kelvaron::tools
