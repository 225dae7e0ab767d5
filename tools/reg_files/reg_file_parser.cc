#include "tools/reg_files/reg_file_parser.h"

#include <cstdint>

#include "platform/constants.h"
#include "tools/reg_files/reg_file_format.h"
#include "tools/reg_files/reg_file_lines.h"
#include "tools/reg_files/registry_roots.h"
#include "tools/text/reg_file_encoding.h"
#include "tools/text/registry_text.h"
#include "tools/text/shown_text.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

constexpr std::size_t kMaxKeyNameBytes = 255;
constexpr std::size_t kMaxValueNameBytes = 16383;
// Keys deeper than this are refused, as registry scripts refuse them: the
// system's registry keeps no deeper trees.
constexpr std::size_t kMaxKeyDepth = 512;

std::string_view TrimmedLeft(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

class Parser {
 public:
  Parser(RegFileLines& lines, RegChangeSink& sink, std::string& error)
      : lines_(lines), sink_(sink), error_(error) {}

  RegFileRead Parse() {
    std::string line;
    RegFileLines::Got got;
    while ((got = lines_.Next(line, error_)) == RegFileLines::Got::kLine && line.empty()) {
    }
    if (got == RegFileLines::Got::kUnreadable) return RegFileRead::kUnreadable;
    if (got == RegFileLines::Got::kNotText) return RegFileRead::kNotOfTheFormat;
    if (got == RegFileLines::Got::kEnd || (line != kRegFileHeader && line != kRegFileOldHeader)) {
      Fail(lines_.Number() + (got == RegFileLines::Got::kEnd ? 1 : 0),
           std::string("the file does not begin with \"") + kRegFileHeader + "\"");
      return RegFileRead::kNotOfTheFormat;
    }
    utf16Strings_ = line == kRegFileHeader;
    for (;;) {
      if (!NextLine(line)) return failure_;
      if (ended_) return RegFileRead::kWhole;
      const std::string_view text = TrimmedLeft(line);
      if (text.empty() || text.front() == ';') continue;
      const bool read = text.front() == '[' ? Section(text) : Value(text);
      if (!read) return failure_;
    }
  }

 private:
  // The next line; ended_ at the end of the file. False, with failure_ set,
  // when it cannot be read.
  bool NextLine(std::string& line) {
    switch (lines_.Next(line, error_)) {
      case RegFileLines::Got::kLine:
        return true;
      case RegFileLines::Got::kEnd:
        ended_ = true;
        return true;
      case RegFileLines::Got::kNotText:
        failure_ = RegFileRead::kNotOfTheFormat;
        return false;
      case RegFileLines::Got::kUnreadable:
        failure_ = RegFileRead::kUnreadable;
        return false;
    }
    return false;
  }

  bool Fail(std::size_t number, const std::string& what) {
    error_ = "line " + std::to_string(number) + ": " + what;
    failure_ = RegFileRead::kNotOfTheFormat;
    return false;
  }
  bool Fail(const std::string& what) { return Fail(lines_.Number(), what); }

  bool NotAnsi() { return Fail("text that the registry's code page cannot hold"); }

  bool Section(std::string_view line) {
    if (line.back() != ']') return Fail("a key section must end with ]");
    std::string_view name = line.substr(1, line.size() - 2);
    RegKeyChange change;
    if (!name.empty() && name.front() == '-') {
      change.remove = true;
      name.remove_prefix(1);
    }
    std::string path;
    const RootKey* root = SplitKeyName(name, path);
    if (root == nullptr) return Fail("no such root key: " + ShownKeyName(name));
    change.root = root->key;
    change.name = std::string(name);
    if (!Utf8ToAnsiExact(path, change.path)) return NotAnsi();
    if (change.remove && change.path.find_first_not_of('\\') == std::string::npos) {
      return Fail("a root key cannot be removed");
    }
    if (!change.path.empty() && change.path.front() == '\\') {
      return Fail("a key path cannot begin with a backslash");
    }
    // The store's paths pass over empty names: [-A\B\\] would remove A\B.
    if (change.path.find("\\\\") != std::string::npos || name.back() == '\\') {
      return Fail("an empty key name (a backslash doubled, or one at the end)");
    }
    std::size_t depth = 0;
    for (std::size_t start = 0; start <= change.path.size();) {
      std::size_t end = change.path.find('\\', start);
      if (end == std::string::npos) end = change.path.size();
      if (end - start > kMaxKeyNameBytes) return Fail("a key name is longer than 255 bytes");
      if (end > start && ++depth > kMaxKeyDepth) {
        return Fail("a key deeper than " + std::to_string(kMaxKeyDepth) + " levels");
      }
      start = end + 1;
    }
    inSection_ = true;
    removing_ = change.remove;
    if (sink_.Key(change)) return true;
    failure_ = RegFileRead::kStopped;
    return false;
  }

  // "text" with \\ and \" in it, from line at position; after it, position
  // is past the closing quote.
  bool Quoted(std::string_view line, std::size_t& position, std::string& text) {
    text.clear();
    for (++position; position < line.size(); ++position) {
      const char c = line[position];
      if (c == '"') {
        ++position;
        return true;
      }
      if (c == '\\') {
        if (position + 1 >= line.size()) break;
        const char escaped = line[++position];
        if (escaped != '\\' && escaped != '"') {
          return Fail("unknown escape \\" + ShownText(std::string_view(&escaped, 1)) +
                      " in quotes");
        }
        text += escaped;
      } else {
        text += c;
      }
    }
    return Fail("quotes that do not close");
  }

  bool Value(std::string_view line) {
    if (!inSection_) return Fail("a value before any key section");
    if (removing_) return Fail("a value in a section that removes its key");
    RegValueChange value;
    std::size_t position = 0;
    if (line.front() == '@') {
      position = 1;
    } else if (line.front() == '"') {
      std::string name;
      if (!Quoted(line, position, name)) return false;
      if (!Utf8ToAnsiExact(name, value.name)) return NotAnsi();
      if (value.name.empty()) return Fail("the default value is written @, not \"\"");
      if (value.name.size() > kMaxValueNameBytes) return Fail("a value name is too long");
    } else {
      return Fail("neither a key section nor a value");
    }
    std::string_view rest = TrimmedLeft(line.substr(position));
    if (rest.empty() || rest.front() != '=') return Fail("a value name without =");
    rest = TrimmedLeft(rest.substr(1));
    if (!Data(rest, value)) return false;
    if (sink_.Value(value)) return true;
    failure_ = RegFileRead::kStopped;
    return false;
  }

  bool Data(std::string_view rest, RegValueChange& value) {
    if (rest == "-") {
      value.remove = true;
      return true;
    }
    if (!rest.empty() && rest.front() == '"') {
      std::size_t position = 0;
      std::string text;
      if (!Quoted(rest, position, text)) return false;
      if (!TrimmedLeft(rest.substr(position)).empty()) {
        return Fail("something after the closing quote");
      }
      value.type = REG_SZ;
      if (!Utf8ToAnsiExact(text, value.data)) return NotAnsi();
      value.data += '\0';
      return true;
    }
    if (rest.substr(0, 6) == "dword:") {
      const std::string_view digits = rest.substr(6);
      std::uint32_t number = 0;
      if (digits.empty() || digits.size() > 8) return Fail("a dword needs 1 to 8 hex digits");
      for (char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0) return Fail("a dword needs 1 to 8 hex digits");
        number = (number << 4) | static_cast<std::uint32_t>(digit);
      }
      value.type = REG_DWORD;
      for (int i = 0; i < 4; ++i) value.data += static_cast<char>((number >> (8 * i)) & 0xFF);
      return true;
    }
    return Hex(rest, value);
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // hex:.., hex(N):.. or rawhex(N):.., over lines that end in a backslash.
  bool Hex(std::string_view rest, RegValueChange& value) {
    const bool raw = rest.substr(0, 6) == kRegFileRawHex;
    if (raw) rest.remove_prefix(3);
    if (rest.substr(0, 3) != "hex") return Fail("a value that is neither text, dword nor hex");
    rest.remove_prefix(3);
    if (raw && (rest.empty() || rest.front() != '(')) return Fail("rawhex needs a (type)");
    value.type = REG_BINARY;
    if (!rest.empty() && rest.front() == '(') {
      const std::size_t close = rest.find(')');
      if (close == std::string_view::npos || close == 1 || close > 9) {
        return Fail("hex( needs a type of 1 to 8 hex digits and )");
      }
      std::uint32_t type = 0;
      for (char c : rest.substr(1, close - 1)) {
        const int digit = HexDigit(c);
        if (digit < 0) return Fail("hex( needs a type of 1 to 8 hex digits and )");
        type = (type << 4) | static_cast<std::uint32_t>(digit);
      }
      value.type = type;
      rest.remove_prefix(close + 1);
    }
    if (rest.empty() || rest.front() != ':') return Fail("hex needs a : before its bytes");
    std::string list(rest.substr(1));
    std::string next;
    while (!list.empty() && list.back() == '\\') {
      list.pop_back();
      if (!NextLine(next)) return false;
      if (ended_) return Fail("a \\ at the end of the file");
      list += TrimmedLeft(next);
    }
    std::string bytes;
    std::string_view items = list;
    while (!TrimmedLeft(items).empty()) {
      items = TrimmedLeft(items);
      const std::size_t comma = items.find(',');
      const std::string_view item = TrimmedRight(items.substr(0, comma));
      if (item.size() != 2 || HexDigit(item[0]) < 0 || HexDigit(item[1]) < 0) {
        return Fail("a byte in a hex list is not two hex digits");
      }
      bytes += static_cast<char>(HexDigit(item[0]) * 16 + HexDigit(item[1]));
      if (comma == std::string_view::npos) break;
      items.remove_prefix(comma + 1);
      if (TrimmedLeft(items).empty()) return Fail("a hex list that ends in a comma");
    }
    const bool text =
        value.type == REG_SZ || value.type == REG_EXPAND_SZ || value.type == REG_MULTI_SZ;
    if (text && !raw && utf16Strings_) {
      if (!Utf16BytesToAnsi(bytes, value.data)) {
        return Fail("the text of a hex(" + std::to_string(value.type) +
                    ") value is UTF-16, in an even number of bytes, and must be text "
                    "that the registry's code page can hold");
      }
    } else if (text && !raw) {
      std::string utf8;
      if (!CodePageToUtf8(bytes, lines_.CodePage(), utf8) || !Utf8ToAnsiExact(utf8, value.data)) {
        return Fail("the text of a hex(" + std::to_string(value.type) +
                    ") value is not text in code page " + std::to_string(lines_.CodePage()) +
                    " that the registry's code page can hold");
      }
    } else {
      value.data = std::move(bytes);
    }
    return true;
  }

  RegFileLines& lines_;
  RegChangeSink& sink_;
  std::string& error_;
  RegFileRead failure_ = RegFileRead::kNotOfTheFormat;
  bool utf16Strings_ = true;
  bool ended_ = false;
  // Whether a section has begun, and whether it removes its key.
  bool inSection_ = false;
  bool removing_ = false;
};

// Gathers the changes of a file.
class GatheringSink final : public RegChangeSink {
 public:
  explicit GatheringSink(std::vector<RegKeyChange>& changes) : changes_(changes) {}
  bool Key(const RegKeyChange& key) override {
    changes_.push_back(key);
    return true;
  }
  bool Value(const RegValueChange& value) override {
    changes_.back().values.push_back(value);
    return true;
  }

 private:
  std::vector<RegKeyChange>& changes_;
};

}  // namespace

RegFileRead ReadRegFile(ByteSource& source, RegChangeSink& sink, std::string& error,
                        unsigned codePage) {
  RegFileLines lines(source, codePage);
  Parser parser(lines, sink, error);
  return parser.Parse();
}

bool ParseRegFile(std::string_view text, std::vector<RegKeyChange>& changes, std::string& error,
                  unsigned codePage) {
  changes.clear();
  TextSource source(text);
  GatheringSink sink(changes);
  if (ReadRegFile(source, sink, error, codePage) == RegFileRead::kWhole) return true;
  changes.clear();
  return false;
}

}  // namespace kelvaron::tools
