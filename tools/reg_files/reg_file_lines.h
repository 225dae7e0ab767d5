// The lines of a .reg file, read as they are needed: from its bytes, split
// at LF (a CR before it goes with the other trailing blanks), each decoded
// on its own so that an error names its line. UTF-16LE after its mark,
// UTF-8 after its mark or under the header of version 5, and a REGEDIT4
// file in the code page it is read in (reg_file_encoding.h). Text that is
// not valid in its encoding is refused, and so is NUL anywhere (which would
// cut a name short where the registry is given it), as soon as it is met.
// Only the line being read is held, never the file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvaron::tools {

// text without its trailing blanks: spaces, tabs and CRs.
std::string_view TrimmedRight(std::string_view text);

// Where a file's bytes come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to size bytes into buffer, got 0 at the end; false, with the reason
  // in error, when they cannot be read.
  virtual bool Read(char* buffer, std::size_t size, std::size_t& got, std::string& error) = 0;
  // Back to the first byte, for a second reading; false, with the reason,
  // where the bytes cannot be read again (a pipe).
  virtual bool Rewind(std::string& error) = 0;
};

// The bytes of a text in memory.
class TextSource final : public ByteSource {
 public:
  explicit TextSource(std::string_view text) : text_(text) {}
  bool Read(char* buffer, std::size_t size, std::size_t& got, std::string& error) override;
  bool Rewind(std::string& error) override;

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

class RegFileLines {
 public:
  // codePage: that of a REGEDIT4 file without a mark.
  RegFileLines(ByteSource& source, unsigned codePage) : source_(source), codePage_(codePage) {}

  enum class Got { kLine, kEnd, kNotText, kUnreadable };
  // The next line as UTF-8 without its trailing blanks. kNotText and
  // kUnreadable come with the reason in error, which names the line when
  // its text is at fault.
  Got Next(std::string& line, std::string& error);
  // The number of the line that Next gave last, from 1.
  std::size_t Number() const { return number_; }
  // The code page the file is read in: 65001 for UTF-8 and UTF-16.
  unsigned CodePage() const { return codePage_; }

 private:
  // More bytes into buffer_; false at the end or on a failure (failed_).
  bool Fill(std::string& error);
  bool Marks(std::string& error);
  Got NotText(const std::string& what, std::string& error);

  ByteSource& source_;
  unsigned codePage_;
  std::string buffer_;
  // Where the next line begins in buffer_, and how far it has been
  // searched for its end.
  std::size_t start_ = 0;
  std::size_t searched_ = 0;
  std::size_t number_ = 0;
  bool begun_ = false;
  bool utf16_ = false;
  // Whether the code page is known: after a mark, or at the first line
  // that is not blank (the header, ASCII), read before it is decoded.
  bool codePageKnown_ = false;
  bool atEnd_ = false;
  bool done_ = false;
  bool failed_ = false;
};

}  // namespace kelvaron::tools
