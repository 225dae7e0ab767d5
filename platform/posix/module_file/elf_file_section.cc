#include "platform/posix/module_file/elf_file_section.h"

#include <unistd.h>

#include <cerrno>
#include <new>
#include <optional>

namespace kelvaron::platform::posix {
namespace {

// Fills buffer from offset of fd; false with error the errno of a failed
// read, or 0 when the file ends first.
bool ReadAt(int fd, std::uint64_t offset, std::vector<std::uint8_t>& buffer, int& error) {
  std::size_t held = 0;
  while (held < buffer.size()) {
    const ssize_t got =
        ::pread(fd, buffer.data() + held, buffer.size() - held, static_cast<off_t>(offset + held));
    if (got < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    if (got == 0) {
      error = 0;
      return false;
    }
    held += static_cast<std::size_t>(got);
  }
  return true;
}

// The pieces that the finder asks for, each read when asked and kept while
// this object lives.
class FilePieces final : public ElfPieces {
 public:
  FilePieces(int fd, std::uint64_t size) : fd_(fd), size_(size) {}

  std::uint64_t Size() const override { return size_; }

  std::optional<ByteView> Piece(std::uint64_t offset, std::uint64_t size) override {
    try {
      std::vector<std::uint8_t> piece(static_cast<std::size_t>(size));
      if (!ReadAt(fd_, offset, piece, error_)) return std::nullopt;
      // The bytes of a vector stay where they are when the vector is moved.
      pieces_.push_back(std::move(piece));
      return ByteView(pieces_.back());
    } catch (const std::bad_alloc&) {
      error_ = ENOMEM;
      return std::nullopt;
    }
  }

  int Error() const { return error_; }

 private:
  int fd_;
  std::uint64_t size_;
  int error_ = 0;
  std::vector<std::vector<std::uint8_t>> pieces_;
};

}  // namespace

ElfFileSection ReadElfFileSection(int fd, std::uint64_t fileSize, std::string_view name,
                                  std::vector<std::uint8_t>& section) noexcept {
  section.clear();
  ElfSectionPlace place{};
  {
    FilePieces file(fd, fileSize);
    place = LocateElfSection(file, name);
    if (place.status == ElfStatus::kUnreadable) return {place.status, file.Error()};
  }
  if (place.status != ElfStatus::kFound) return {place.status, 0};
  int error = 0;
  try {
    section.resize(static_cast<std::size_t>(place.size));
  } catch (const std::bad_alloc&) {
    return {ElfStatus::kUnreadable, ENOMEM};
  }
  if (!ReadAt(fd, place.offset, section, error)) {
    section.clear();
    return {ElfStatus::kUnreadable, error};
  }
  return {ElfStatus::kFound, 0};
}

}  // namespace kelvaron::platform::posix
