/*
 * Turns heap figures and names into output text. The same Units value has to go to both FlagsFor
 * and FormatFigure: the first picks the flag that the component is asked with, the second reads
 * the number that comes back by that unit. JsonString stands apart and quotes UTF-8 text.
 */
#include "tools/figure_format.h"

#include <cstdio>

namespace kelvaron::tools {

platform::LONG FlagsFor(Units units) {
  switch (units) {
    case Units::Kilobytes:
      return 1;
    case Units::Megabytes:
      return 2;
    // Human asks for plain bytes as well, because FormatFigure does its scaling itself.
    case Units::Human:
    case Units::Bytes:
      break;
  }
  return 0;
}

std::string FormatFigure(platform::DWORD figure, Units units) {
  char text[32];
  switch (units) {
    case Units::Bytes:
      std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(figure));
      break;
    case Units::Kilobytes:
    case Units::Megabytes:
      // The padding keeps hundredths in place: 105 becomes "1.05", not "1.5".
      std::snprintf(text, sizeof text, "%lu.%02lu", static_cast<unsigned long>(figure / 100),
                    static_cast<unsigned long>(figure % 100));
      break;
    case Units::Human: {
      static const char* const kSuffixes[] = {"KiB", "MiB", "GiB"};
      if (figure < 1024) {
        std::snprintf(text, sizeof text, "%lu B", static_cast<unsigned long>(figure));
        break;
      }
      double value = figure / 1024.0;
      int suffix = 0;
      // The bound keeps suffix inside kSuffixes. 1572864 starts as 1536.0 KiB and ends as "1.5
      // MiB".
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

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    // Where char is signed, bytes of multi-byte UTF-8 are negative and would pass the test below
    // as control characters.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", byte);
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

}  // namespace kelvaron::tools
