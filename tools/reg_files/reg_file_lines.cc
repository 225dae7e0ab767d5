#include "tools/reg_files/reg_file_lines.h"

#include <algorithm>
#include <cstring>

#include "tools/reg_files/reg_file_format.h"
#include "tools/text/reg_file_encoding.h"

namespace kelvaron::tools {

namespace {

// The bytes read from the source at a time.
constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;

}  // namespace

std::string_view TrimmedRight(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

bool TextSource::Read(char* buffer, std::size_t size, std::size_t& got, std::string& /*error*/) {
  got = std::min(size, text_.size() - at_);
  std::memcpy(buffer, text_.data() + at_, got);
  at_ += got;
  return true;
}

bool TextSource::Rewind(std::string& /*error*/) {
  at_ = 0;
  return true;
}

bool RegFileLines::Fill(std::string& error) {
  // What the lines before took goes first: the buffer holds one line and
  // one chunk at most.
  buffer_.erase(0, start_);
  searched_ -= start_;
  start_ = 0;
  const std::size_t had = buffer_.size();
  buffer_.resize(had + kChunkBytes);
  std::size_t got = 0;
  const bool read = source_.Read(buffer_.data() + had, kChunkBytes, got, error);
  buffer_.resize(had + (read ? got : 0));
  if (!read) failed_ = true;
  if (read && got == 0) atEnd_ = true;
  return read && got != 0;
}

bool RegFileLines::Marks(std::string& error) {
  while (buffer_.size() < 3 && !atEnd_) {
    if (!Fill(error) && failed_) return false;
  }
  const std::string_view begin(buffer_);
  if (begin.substr(0, 2) == "\xFF\xFE") {
    utf16_ = true;
    start_ = searched_ = 2;
  } else if (begin.substr(0, 3) == "\xEF\xBB\xBF") {
    start_ = searched_ = 3;
  } else {
    return true;
  }
  codePage_ = 65001;
  codePageKnown_ = true;
  return true;
}

RegFileLines::Got RegFileLines::NotText(const std::string& what, std::string& error) {
  error = "line " + std::to_string(number_) + ": " + what;
  failed_ = true;
  return Got::kNotText;
}

RegFileLines::Got RegFileLines::Next(std::string& line, std::string& error) {
  if (done_ || failed_) return Got::kEnd;
  if (!begun_) {
    begun_ = true;
    if (!Marks(error)) return Got::kUnreadable;
  }
  const std::size_t step = utf16_ ? 2 : 1;
  std::string_view raw;
  for (;;) {
    bool found = false;
    for (; searched_ + step <= buffer_.size(); searched_ += step) {
      const char c = buffer_[searched_];
      const bool wide = !utf16_ || buffer_[searched_ + 1] == '\0';
      if (c == '\0' && wide) {
        ++number_;
        return NotText("a NUL character, which no name or text of a .reg file may hold", error);
      }
      if (c == '\n' && wide) {
        found = true;
        break;
      }
    }
    if (found) {
      raw = std::string_view(buffer_).substr(start_, searched_ - start_);
      start_ = searched_ += step;
      break;
    }
    if (atEnd_) {
      raw = std::string_view(buffer_).substr(start_);
      done_ = true;
      if (utf16_ && raw.size() % 2 != 0) {
        error = "the file has a UTF-16 mark but an odd number of bytes";
        failed_ = true;
        return Got::kNotText;
      }
      break;
    }
    if (!Fill(error) && failed_) return Got::kUnreadable;
  }
  ++number_;
  if (!codePageKnown_ && !TrimmedRight(raw).empty()) {
    // The header is ASCII: found before the code page is known.
    if (TrimmedRight(raw) != kRegFileOldHeader) codePage_ = 65001;
    codePageKnown_ = true;
  }
  std::string utf8;
  const bool decoded = utf16_ ? Utf16LeToUtf8(raw, utf8) : CodePageToUtf8(raw, codePage_, utf8);
  if (!decoded) {
    return NotText("bytes that are not text in " + (utf16_ ? std::string("UTF-16")
                                                    : codePage_ == 65001
                                                        ? std::string("UTF-8")
                                                        : "code page " + std::to_string(codePage_)),
                   error);
  }
  line = TrimmedRight(utf8);
  return Got::kLine;
}

}  // namespace kelvaron::tools
