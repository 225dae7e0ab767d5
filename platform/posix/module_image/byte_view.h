// Little-endian reads from a span of bytes, each bounded by the span: a read
// says whether its bytes are all there, so that no size or offset taken from
// a file reaches outside it. Offsets are 64-bit so that a file's 64-bit
// fields are checked before they are narrowed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kelvaron::platform::posix {

using Bytes = std::span<const std::uint8_t>;

class ByteView {
 public:
  explicit ByteView(Bytes bytes) : bytes_(bytes) {}

  std::uint64_t size() const { return bytes_.size(); }

  // True when [offset, offset + length) lies inside the bytes.
  bool Holds(std::uint64_t offset, std::uint64_t length) const {
    return offset <= size() && length <= size() - offset;
  }

  // The bytes [offset, offset + length), when they are all there.
  bool Range(std::uint64_t offset, std::uint64_t length, Bytes& range) const {
    if (!Holds(offset, length)) return false;
    range = bytes_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    return true;
  }

  bool U8(std::uint64_t offset, std::uint8_t& value) const { return Read(offset, value); }
  bool U16(std::uint64_t offset, std::uint16_t& value) const { return Read(offset, value); }
  bool U32(std::uint64_t offset, std::uint32_t& value) const { return Read(offset, value); }
  bool U64(std::uint64_t offset, std::uint64_t& value) const { return Read(offset, value); }

 private:
  template <typename Unsigned>
  bool Read(std::uint64_t offset, Unsigned& value) const {
    if (!Holds(offset, sizeof(Unsigned))) return false;
    Unsigned assembled = 0;
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
      assembled |= static_cast<Unsigned>(static_cast<Unsigned>(bytes_[offset + i]) << (8 * i));
    }
    value = assembled;
    return true;
  }

  Bytes bytes_;
};

}  // namespace kelvaron::platform::posix
