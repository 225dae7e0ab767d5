#include "tools/reg_file_parser.h"

#include <cstdint>

#include "platform/constants.h"
#include "tools/reg_file_encoding.h"
#include "tools/reg_file_format.h"
#include "tools/registry_roots.h"
#include "tools/registry_text.h"
#include "tools/shown_text.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

// These limits count bytes after conversion to the registry's code page, not the UTF-8 bytes of
// the file.
constexpr std::size_t kMaxKeyNameBytes = 255;
constexpr std::size_t kMaxValueNameBytes = 16383;
// Keys deeper than this are refused, as registry scripts refuse them: the
// system's registry keeps no deeper trees.
constexpr std::size_t kMaxKeyDepth = 512;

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

// The lines of text, split at LF (a CR before it goes with the other
// trailing blanks); for UTF-16LE text, at the unit LF.
std::vector<std::string_view> RawLines(std::string_view text, bool utf16) {
  std::vector<std::string_view> lines;
  // Stepping by whole units keeps a 0x0A byte in the upper half of a UTF-16 unit from passing for
  // a line end: U+0A05 is stored as 05 0A. The test of the second byte does the same for U+010A,
  // stored as 0A 01.
  const std::size_t step = utf16 ? 2 : 1;
  std::size_t start = 0;
  for (std::size_t at = 0; at + step <= text.size(); at += step) {
    if (text[at] == '\n' && (!utf16 || text[at + 1] == '\0')) {
      lines.push_back(text.substr(start, at - start));
      start = at + step;
    }
  }
  // What follows the last LF is a line too, so a file without a final newline keeps its last line.
  // Empty text gives one empty line.
  lines.push_back(text.substr(start));
  return lines;
}

// The file's lines as UTF-8, each decoded on its own so that an error names
// its line: UTF-16LE after its mark, UTF-8 after its mark or under the
// header of version 5, and a REGEDIT4 file in codePage. Text that is not
// valid in its encoding, and NUL anywhere (which would cut a name short
// where the registry is given it), are refused. codePage becomes the one
// the file was read in (65001 for UTF-8 and UTF-16).
bool LinesOf(std::string_view text, unsigned& codePage, std::vector<std::string>& lines,
             std::string& error) {
  // The marks are looked for first because they decide how the text is split, and they are taken
  // off so that the header compares equal.
  const bool utf16 = text.substr(0, 2) == "\xFF\xFE";
  bool marked = utf16;
  if (utf16) {
    text.remove_prefix(2);
    if (text.size() % 2 != 0) {
      error = "the file has a UTF-16 mark but an odd number of bytes";
      return false;
    }
  } else if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    text.remove_prefix(3);
    marked = true;
  }
  const std::vector<std::string_view> raw = RawLines(text, utf16);
  if (!marked) {
    // The header is ASCII: found before the code page is known.
    for (const std::string_view line : raw) {
      const std::string_view header = TrimmedRight(line);
      if (header.empty()) continue;
      // Only the first line that is not blank counts. Anything but the old header means UTF-8;
      // whether it is a header at all is for Parse to judge.
      if (header != kRegFileOldHeader) codePage = 65001;
      break;
    }
  }
  if (utf16 || marked) codePage = 65001;
  lines.clear();
  for (std::size_t number = 1; const std::string_view line : raw) {
    std::string utf8;
    const bool decoded = utf16 ? Utf16LeToUtf8(line, utf8) : CodePageToUtf8(line, codePage, utf8);
    // The number moves on for each line, blank ones included, so that it matches what an editor
    // shows.
    const std::string where = "line " + std::to_string(number++) + ": ";
    if (!decoded) {
      error = where + "bytes that are not text in " +
              (utf16               ? std::string("UTF-16")
               : codePage == 65001 ? std::string("UTF-8")
                                   : "code page " + std::to_string(codePage));
      return false;
    }
    if (utf8.find('\0') != std::string::npos) {
      error = where + "a NUL character, which no name or text of a .reg file may hold";
      return false;
    }
    // With trailing blanks gone, later code can test the last character for ] or a backslash
    // directly.
    lines.emplace_back(TrimmedRight(utf8));
  }
  return true;
}

class Parser {
 public:
  Parser(std::vector<std::string> lines, unsigned codePage, std::vector<RegKeyChange>& changes,
         std::string& error)
      : lines_(std::move(lines)), codePage_(codePage), changes_(changes), error_(error) {}

  bool Parse() {
    std::size_t at = 0;
    while (at < lines_.size() && lines_[at].empty()) ++at;
    if (at == lines_.size() || (lines_[at] != kRegFileHeader && lines_[at] != kRegFileOldHeader)) {
      return Fail(at, std::string("the file does not begin with \"") + kRegFileHeader + "\"");
    }
    // The header, not the file's own encoding, decides how string data in hex lists is read. A
    // UTF-8 file with the version 5 header still holds UTF-16LE bytes in hex(2).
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
  // Takes an index from zero and reports a line number from one. It returns false so that a caller
  // can fail and leave in one statement.
  bool Fail(std::size_t line, const std::string& what) {
    error_ = "line " + std::to_string(line + 1) + ": " + what;
    return false;
  }

  bool NotAnsi(std::size_t line) {
    return Fail(line, "text that the registry's code page cannot hold");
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
    if (root == nullptr) return Fail(at, "no such root key: " + ShownKeyName(name));
    change.root = root->key;
    change.name = std::string(name);
    if (!Utf8ToAnsiExact(path, change.path)) return NotAnsi(at);
    if (change.remove && change.path.find_first_not_of('\\') == std::string::npos) {
      return Fail(at, "a root key cannot be removed");
    }
    if (!change.path.empty() && change.path.front() == '\\') {
      return Fail(at, "a key path cannot begin with a backslash");
    }
    std::size_t depth = 0;
    for (std::size_t start = 0; start <= change.path.size();) {
      std::size_t end = change.path.find('\\', start);
      if (end == std::string::npos) end = change.path.size();
      if (end - start > kMaxKeyNameBytes) return Fail(at, "a key name is longer than 255 bytes");
      if (end > start && ++depth > kMaxKeyDepth) {
        return Fail(at, "a key deeper than " + std::to_string(kMaxKeyDepth) + " levels");
      }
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
          return Fail(
              at, "unknown escape \\" + ShownText(std::string_view(&escaped, 1)) + " in quotes");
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
    // The reference stays valid to the end of the method because nothing called from here adds to
    // changes_.
    RegKeyChange& key = changes_.back();
    if (key.remove) return Fail(at, "a value in a section that removes its key");
    RegValueChange value;
    std::size_t position = 0;
    if (line.front() == '@') {
      position = 1;
    } else if (line.front() == '"') {
      std::string name;
      if (!Quoted(at, line, position, name)) return false;
      if (!Utf8ToAnsiExact(name, value.name)) return NotAnsi(at);
      // Tested after the conversion: an empty name is how a RegValueChange stands for the default
      // value, which the file must write as @.
      if (value.name.empty()) return Fail(at, "the default value is written @, not \"\"");
      if (value.name.size() > kMaxValueNameBytes) return Fail(at, "a value name is too long");
    } else {
      return Fail(at, "neither a key section nor a value");
    }
    std::string_view rest = TrimmedLeft(line.substr(position));
    if (rest.empty() || rest.front() != '=') return Fail(at, "a value name without =");
    rest = TrimmedLeft(rest.substr(1));
    // The value joins its key only after its data has been read in full.
    if (!Data(at, rest, value)) return false;
    key.values.push_back(std::move(value));
    return true;
  }

  bool Data(std::size_t& at, std::string_view rest, RegValueChange& value) {
    // Only a bare minus sign removes the value; a quoted "-" is ordinary text.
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
      if (!Utf8ToAnsiExact(text, value.data)) return NotAnsi(at);
      // The file leaves out the terminating NUL, while the registry's data for a string includes
      // it.
      value.data += '\0';
      return true;
    }
    if (rest.substr(0, 6) == "dword:") {
      const std::string_view digits = rest.substr(6);
      std::uint32_t number = 0;
      // At most eight digits of four bits each, so the shifts below cannot lose any from the
      // 32-bit number.
      if (digits.empty() || digits.size() > 8) return Fail(at, "a dword needs 1 to 8 hex digits");
      for (char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0) return Fail(at, "a dword needs 1 to 8 hex digits");
        number = (number << 4) | static_cast<std::uint32_t>(digit);
      }
      value.type = REG_DWORD;
      // Stored with the lowest byte first: dword:2a gives 2A 00 00 00.
      for (int i = 0; i < 4; ++i) value.data += static_cast<char>((number >> (8 * i)) & 0xFF);
      return true;
    }
    return Hex(at, rest, value);
  }

  // The digit's value from 0 to 15 in either case of letter, or -1, which callers must test before
  // they use it.
  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // hex:.., hex(N):.. or rawhex(N):.., over lines that end in a backslash.
  bool Hex(std::size_t& at, std::string_view rest, RegValueChange& value) {
    const bool raw = rest.substr(0, 6) == kRegFileRawHex;
    // Dropping "raw" leaves "hex(", so both forms share the code below.
    if (raw) rest.remove_prefix(3);
    if (rest.substr(0, 3) != "hex") return Fail(at, "a value that is neither text, dword nor hex");
    rest.remove_prefix(3);
    if (raw && (rest.empty() || rest.front() != '(')) return Fail(at, "rawhex needs a (type)");
    value.type = REG_BINARY;
    if (!rest.empty() && rest.front() == '(') {
      const std::size_t close = rest.find(')');
      // Since the parenthesis opens at index 0, close is one more than the number of digits: 1
      // means "()", and above 9 means more than the eight digits that fit in 32 bits.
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
    // Joins the whole list before any byte is read. "01,\" followed by "  02" becomes "01,02".
    // Because at moves along, an error in a byte names the last line of the list.
    while (!list.empty() && list.back() == '\\') {
      list.pop_back();
      if (++at >= lines_.size()) return Fail(at - 1, "a \\ at the end of the file");
      list += TrimmedLeft(lines_[at]);
    }
    std::string bytes;
    std::string_view items = list;
    // An empty list is accepted and gives a value with no bytes.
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
      // A comma promises another byte, so a list cut off after one is refused and not taken as
      // complete.
      if (TrimmedLeft(items).empty()) return Fail(at, "a hex list that ends in a comma");
    }
    const bool text =
        value.type == REG_SZ || value.type == REG_EXPAND_SZ || value.type == REG_MULTI_SZ;
    // String types are converted according to the header; rawhex and all other types keep their
    // bytes exactly as listed.
    if (text && !raw && utf16Strings_) {
      if (!Utf16BytesToAnsi(bytes, value.data)) {
        return Fail(at, "the text of a hex(" + std::to_string(value.type) +
                            ") value is UTF-16, in an even number of bytes, and must be text "
                            "that the registry's code page can hold");
      }
    } else if (text && !raw) {
      // Goes through UTF-8 because the file's code page and the registry's may differ. Both steps
      // must succeed, so no character is lost or replaced on the way.
      std::string utf8;
      if (!CodePageToUtf8(bytes, codePage_, utf8) || !Utf8ToAnsiExact(utf8, value.data)) {
        return Fail(at, "the text of a hex(" + std::to_string(value.type) +
                            ") value is not text in code page " + std::to_string(codePage_) +
                            " that the registry's code page can hold");
      }
    } else {
      value.data = std::move(bytes);
    }
    return true;
  }

  std::vector<std::string> lines_;
  // The code page of the text of hex(1), hex(2) and hex(7) in a REGEDIT4
  // file: that of the file.
  unsigned codePage_;
  std::vector<RegKeyChange>& changes_;
  std::string& error_;
  // Whether string data in hex lists is UTF-16LE. Parse sets it from the header before it reads
  // any value.
  bool utf16Strings_ = true;
};

}  // namespace

bool ParseRegFile(std::string_view text, std::vector<RegKeyChange>& changes, std::string& error,
                  unsigned codePage) {
  changes.clear();
  std::vector<std::string> lines;
  // codePage is this function's own copy. LinesOf updates it to the one actually used, and the
  // parser must get that value, so the order matters.
  if (!LinesOf(text, codePage, lines, error)) return false;
  Parser parser(std::move(lines), codePage, changes, error);
  if (parser.Parse()) return true;
  // Drops the sections read before the error, so that a caller cannot apply half a file.
  changes.clear();
  return false;
}

}  // namespace kelvaron::tools
