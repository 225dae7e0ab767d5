#include "tools/reg_file_parser.h"

#include <cstdint>

#include "platform/constants.h"
#include "tools/reg_file_format.h"
#include "tools/registry_roots.h"
#include "tools/registry_text.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

constexpr std::size_t kMaxKeyNameBytes = 255;
constexpr std::size_t kMaxValueNameBytes = 16383;

std::string_view TrimmedRight(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

std::string_view TrimmedLeft(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// The file's lines, as UTF-8.
std::vector<std::string> LinesOf(std::string_view text, bool& ok) {
  std::string utf8;
  ok = true;
  if (text.substr(0, 2) == "\xFF\xFE") {
    ok = Utf16BytesToUtf8(text.substr(2), utf8);
  } else {
    utf8 = std::string(text.substr(0, 3) == "\xEF\xBB\xBF" ? text.substr(3) : text);
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= utf8.size()) {
    std::size_t end = utf8.find('\n', start);
    if (end == std::string::npos) end = utf8.size();
    lines.emplace_back(TrimmedRight(std::string_view(utf8).substr(start, end - start)));
    start = end + 1;
  }
  return lines;
}

class Parser {
 public:
  Parser(std::vector<std::string> lines, std::vector<RegKeyChange>& changes, std::string& error)
      : lines_(std::move(lines)), changes_(changes), error_(error) {}

  bool Parse() {
    std::size_t at = 0;
    while (at < lines_.size() && lines_[at].empty()) ++at;
    if (at == lines_.size() || (lines_[at] != kRegFileHeader && lines_[at] != kRegFileOldHeader)) {
      return Fail(at, std::string("the file does not begin with \"") + kRegFileHeader + "\"");
    }
    utf16Strings_ = lines_[at] == kRegFileHeader;
    for (++at; at < lines_.size(); ++at) {
      const std::string_view line = TrimmedLeft(lines_[at]);
      if (line.empty() || line.front() == ';') continue;
      if (line.front() == '[') {
        if (!Section(at, line)) return false;
      } else if (!Value(at, line)) {
        return false;
      }
    }
    return true;
  }

 private:
  bool Fail(std::size_t line, const std::string& what) {
    error_ = "line " + std::to_string(line + 1) + ": " + what;
    return false;
  }

  bool Section(std::size_t at, std::string_view line) {
    if (line.back() != ']') return Fail(at, "a key section must end with ]");
    std::string_view name = line.substr(1, line.size() - 2);
    RegKeyChange change;
    if (!name.empty() && name.front() == '-') {
      change.remove = true;
      name.remove_prefix(1);
    }
    std::string path;
    const RootKey* root = SplitKeyName(name, path);
    if (root == nullptr) return Fail(at, "no such root key: " + std::string(name));
    change.root = root->key;
    change.path = Utf8ToAnsi(path);
    change.name = std::string(name);
    if (change.remove && change.path.find_first_not_of('\\') == std::string::npos) {
      return Fail(at, "a root key cannot be removed");
    }
    if (!change.path.empty() && change.path.front() == '\\') {
      return Fail(at, "a key path cannot begin with a backslash");
    }
    for (std::size_t start = 0; start <= change.path.size();) {
      std::size_t end = change.path.find('\\', start);
      if (end == std::string::npos) end = change.path.size();
      if (end - start > kMaxKeyNameBytes) return Fail(at, "a key name is longer than 255 bytes");
      start = end + 1;
    }
    changes_.push_back(std::move(change));
    return true;
  }

  // "text" with \\ and \" in it, from line at position; after it, position
  // is past the closing quote.
  bool Quoted(std::size_t at, std::string_view line, std::size_t& position, std::string& text) {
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
          return Fail(at, std::string("unknown escape \\") + escaped + " in quotes");
        }
        text += escaped;
      } else {
        text += c;
      }
    }
    return Fail(at, "quotes that do not close");
  }

  bool Value(std::size_t& at, std::string_view line) {
    if (changes_.empty()) return Fail(at, "a value before any key section");
    RegKeyChange& key = changes_.back();
    if (key.remove) return Fail(at, "a value in a section that removes its key");
    RegValueChange value;
    std::size_t position = 0;
    if (line.front() == '@') {
      position = 1;
    } else if (line.front() == '"') {
      std::string name;
      if (!Quoted(at, line, position, name)) return false;
      value.name = Utf8ToAnsi(name);
      if (value.name.empty()) return Fail(at, "the default value is written @, not \"\"");
      if (value.name.size() > kMaxValueNameBytes) return Fail(at, "a value name is too long");
    } else {
      return Fail(at, "neither a key section nor a value");
    }
    std::string_view rest = TrimmedLeft(line.substr(position));
    if (rest.empty() || rest.front() != '=') return Fail(at, "a value name without =");
    rest = TrimmedLeft(rest.substr(1));
    if (!Data(at, rest, value)) return false;
    key.values.push_back(std::move(value));
    return true;
  }

  bool Data(std::size_t& at, std::string_view rest, RegValueChange& value) {
    if (rest == "-") {
      value.remove = true;
      return true;
    }
    if (!rest.empty() && rest.front() == '"') {
      std::size_t position = 0;
      std::string text;
      if (!Quoted(at, rest, position, text)) return false;
      if (!TrimmedLeft(rest.substr(position)).empty()) {
        return Fail(at, "something after the closing quote");
      }
      value.type = REG_SZ;
      value.data = Utf8ToAnsi(text) + '\0';
      return true;
    }
    if (rest.substr(0, 6) == "dword:") {
      const std::string_view digits = rest.substr(6);
      std::uint32_t number = 0;
      if (digits.empty() || digits.size() > 8) return Fail(at, "a dword needs 1 to 8 hex digits");
      for (char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0) return Fail(at, "a dword needs 1 to 8 hex digits");
        number = (number << 4) | static_cast<std::uint32_t>(digit);
      }
      value.type = REG_DWORD;
      for (int i = 0; i < 4; ++i) value.data += static_cast<char>((number >> (8 * i)) & 0xFF);
      return true;
    }
    return Hex(at, rest, value);
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // hex:.. or hex(N):.., over lines that end in a backslash.
  bool Hex(std::size_t& at, std::string_view rest, RegValueChange& value) {
    if (rest.substr(0, 3) != "hex") return Fail(at, "a value that is neither text, dword nor hex");
    rest.remove_prefix(3);
    value.type = REG_BINARY;
    if (!rest.empty() && rest.front() == '(') {
      const std::size_t close = rest.find(')');
      if (close == std::string_view::npos || close == 1 || close > 9) {
        return Fail(at, "hex( needs a type of 1 to 8 hex digits and )");
      }
      std::uint32_t type = 0;
      for (char c : rest.substr(1, close - 1)) {
        const int digit = HexDigit(c);
        if (digit < 0) return Fail(at, "hex( needs a type of 1 to 8 hex digits and )");
        type = (type << 4) | static_cast<std::uint32_t>(digit);
      }
      value.type = type;
      rest.remove_prefix(close + 1);
    }
    if (rest.empty() || rest.front() != ':') return Fail(at, "hex needs a : before its bytes");
    std::string list(rest.substr(1));
    while (!list.empty() && list.back() == '\\') {
      list.pop_back();
      if (++at >= lines_.size()) return Fail(at - 1, "a \\ at the end of the file");
      list += TrimmedLeft(lines_[at]);
    }
    std::string bytes;
    std::string_view items = list;
    while (!TrimmedLeft(items).empty()) {
      items = TrimmedLeft(items);
      const std::size_t comma = items.find(',');
      const std::string_view item = TrimmedRight(items.substr(0, comma));
      if (item.size() != 2 || HexDigit(item[0]) < 0 || HexDigit(item[1]) < 0) {
        return Fail(at, "a byte in a hex list is not two hex digits");
      }
      bytes += static_cast<char>(HexDigit(item[0]) * 16 + HexDigit(item[1]));
      if (comma == std::string_view::npos) break;
      items.remove_prefix(comma + 1);
      if (TrimmedLeft(items).empty()) return Fail(at, "a hex list that ends in a comma");
    }
    const bool text =
        value.type == REG_SZ || value.type == REG_EXPAND_SZ || value.type == REG_MULTI_SZ;
    if (text && utf16Strings_) {
      if (!Utf16BytesToAnsi(bytes, value.data)) {
        return Fail(at, "the text of a hex(" + std::to_string(value.type) +
                            ") value is UTF-16 and needs an even number of bytes");
      }
    } else {
      value.data = std::move(bytes);
    }
    return true;
  }

  std::vector<std::string> lines_;
  std::vector<RegKeyChange>& changes_;
  std::string& error_;
  bool utf16Strings_ = true;
};

}  // namespace

bool ParseRegFile(std::string_view text, std::vector<RegKeyChange>& changes, std::string& error) {
  changes.clear();
  bool decoded = false;
  std::vector<std::string> lines = LinesOf(text, decoded);
  if (!decoded) {
    error = "the file has a UTF-16 mark but an odd number of bytes";
    return false;
  }
  Parser parser(std::move(lines), changes, error);
  if (parser.Parse()) return true;
  changes.clear();
  return false;
}

}  // namespace kelvaron::tools
