// A read-only window on untrusted bytes that never reads outside itself:
// every read names its offset and length, and one that would run past the
// end fails instead. Offsets and lengths are 64-bit, so that a file's 64-bit
// fields are checked before they are narrowed, and no check adds them: the
// bounds hold for any values, SIZE_MAX and UINT64_MAX included. Numbers are
// little-endian, as the formats read here store them, assembled byte by
// byte, so that nothing assumes the bytes are aligned in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace kelvaron::platform {

using Bytes = std::span<const std::uint8_t>;

class ByteView {
 public:
  ByteView() = default;
  explicit ByteView(Bytes bytes) : bytes_(bytes) {}
  ByteView(const std::uint8_t* data, std::size_t size) : bytes_(data, size) {}

  std::size_t Size() const { return bytes_.size(); }
  bool Empty() const { return bytes_.empty(); }
  const std::uint8_t* Data() const { return bytes_.data(); }
  Bytes Whole() const { return bytes_; }

  // Whether [offset, offset + length) lies inside.
  bool Contains(std::uint64_t offset, std::uint64_t length) const {
    return offset <= Size() && length <= Size() - offset;
  }

  // The bytes [offset, offset + length), when they are all there.
  std::optional<ByteView> Slice(std::uint64_t offset, std::uint64_t length) const {
    if (!Contains(offset, length)) return std::nullopt;
    return ByteView(
        bytes_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)));
  }

  // length single-byte characters at offset, when they are all there.
  std::optional<std::string_view> Text(std::uint64_t offset, std::uint64_t length) const {
    if (!Contains(offset, length)) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(Data()) + offset,
                            static_cast<std::size_t>(length));
  }

  // The integer of type T at offset into value; false, with value as it
  // was, when its bytes are not all there.
  template <typename T>
  bool Read(std::uint64_t offset, T& value) const {
    if (!Contains(offset, sizeof(T))) return false;
    using Unsigned = std::make_unsigned_t<T>;
    Unsigned assembled = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      assembled |= static_cast<Unsigned>(static_cast<Unsigned>(bytes_[offset + i]) << (8 * i));
    }
    value = static_cast<T>(assembled);
    return true;
  }

  std::optional<std::uint8_t> U8(std::uint64_t offset) const { return As<std::uint8_t>(offset); }
  std::optional<std::uint16_t> U16(std::uint64_t offset) const { return As<std::uint16_t>(offset); }
  std::optional<std::int16_t> I16(std::uint64_t offset) const { return As<std::int16_t>(offset); }
  std::optional<std::uint32_t> U32(std::uint64_t offset) const { return As<std::uint32_t>(offset); }
  std::optional<std::int32_t> I32(std::uint64_t offset) const { return As<std::int32_t>(offset); }
  std::optional<std::uint64_t> U64(std::uint64_t offset) const { return As<std::uint64_t>(offset); }

 private:
  template <typename T>
  std::optional<T> As(std::uint64_t offset) const {
    T value{};
    if (!Read(offset, value)) return std::nullopt;
    return value;
  }

  Bytes bytes_;
};

}  // namespace kelvaron::platform
