// Fuzz target for the command's reader of .reg files: any bytes after the
// first, read as a file (in the code page that the first byte picks for a
// REGEDIT4 file) twice: whole, and in pieces of a size that the first byte
// picks, which cut lines, UTF-16 units and hex lists anywhere. Both readings
// must agree in their result, their changes and their error. A file that
// reads is then written again, one section and value line at a time as the
// export writes them, and that text must read as the same changes.
//
// `make fuzz` builds it in build/fuzz (tests/fuzz/CMakeLists.txt) and runs it
// with its seeds; by hand, once it is built:
//   build/fuzz/bin/reg_file_fuzzer -max_total_time=60 CORPUS_FOLDER
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/reg_files/reg_file_format.h"
#include "tools/reg_files/reg_file_lines.h"
#include "tools/reg_files/reg_file_parser.h"

namespace kelvaron::tools {
namespace {

// The bytes of a text in pieces of at most piece bytes.
class PieceSource final : public ByteSource {
 public:
  PieceSource(std::string_view text, std::size_t piece) : text_(text), piece_(piece) {}
  bool Read(char* buffer, std::size_t size, std::size_t& got, std::string&) override {
    got = std::min({size, piece_, text_.size() - at_});
    std::copy_n(text_.data() + at_, got, buffer);
    at_ += got;
    return true;
  }
  bool Rewind(std::string&) override {
    at_ = 0;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t piece_;
  std::size_t at_ = 0;
};

class Gathering final : public RegChangeSink {
 public:
  bool Key(const RegKeyChange& key) override {
    changes.push_back(key);
    return true;
  }
  bool Value(const RegValueChange& value) override {
    if (changes.empty()) std::abort();  // a value before any section
    changes.back().values.push_back(value);
    return true;
  }
  std::vector<RegKeyChange> changes;
};

bool SameChanges(const std::vector<RegKeyChange>& a, const std::vector<RegKeyChange>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    const RegKeyChange& x = a[k];
    const RegKeyChange& y = b[k];
    if (x.root != y.root || x.path != y.path || x.remove != y.remove ||
        x.values.size() != y.values.size()) {
      return false;
    }
    for (std::size_t v = 0; v < x.values.size(); ++v) {
      const RegValueChange& p = x.values[v];
      const RegValueChange& q = y.values[v];
      if (p.name != q.name || p.remove != q.remove ||
          (!p.remove && (p.type != q.type || p.data != q.data))) {
        return false;
      }
    }
  }
  return true;
}

// The changes as a version 5 file, written as the export writes values.
std::string Written(const std::vector<RegKeyChange>& changes) {
  std::string text = std::string(kRegFileHeader) + "\r\n";
  for (const RegKeyChange& key : changes) {
    text += "\r\n[" + std::string(key.remove ? "-" : "") + key.name + "]\r\n";
    for (const RegValueChange& value : key.values) {
      if (value.remove) {
        text += (value.name.empty() ? std::string("@") : QuoteRegText(value.name)) + "=-\r\n";
      } else {
        text += FormatRegValue(value.name, value.type, value.data) + "\r\n";
      }
    }
  }
  return text;
}

[[noreturn]] void Fail(const char* what, const std::string& error) {
  std::fprintf(stderr, "%s (%s)\n", what, error.c_str());
  std::abort();
}

}  // namespace
}  // namespace kelvaron::tools

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvaron::tools;
  if (size == 0) return 0;
  const unsigned kCodePages[] = {kDefaultRegeditCodePage, 28591, 65001, 1252};
  const unsigned codePage = kCodePages[data[0] & 3];
  const std::size_t piece = 1 + (data[0] >> 2);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::vector<RegKeyChange> whole;
  std::string wholeError;
  const bool read = ParseRegFile(text, whole, wholeError, codePage);

  PieceSource pieces(text, piece);
  Gathering gathered;
  std::string pieceError;
  const RegFileRead inPieces = ReadRegFile(pieces, gathered, pieceError, codePage);
  if (inPieces == RegFileRead::kUnreadable || inPieces == RegFileRead::kStopped) {
    Fail("a reading in pieces gave up", pieceError);
  }
  if (read != (inPieces == RegFileRead::kWhole)) Fail("the readings differ", pieceError);
  if (!read) {
    if (wholeError.empty() || wholeError != pieceError) Fail("the errors differ", pieceError);
    return 0;
  }
  if (!SameChanges(whole, gathered.changes)) Fail("the changes differ", "");

  std::vector<RegKeyChange> again;
  std::string againError;
  if (!ParseRegFile(Written(whole), again, againError))
    Fail("the written file is refused", againError);
  if (!SameChanges(whole, again)) Fail("the written file reads otherwise", "");
  return 0;
}
