// A read-only window on bytes that never reads outside itself: every read
// names its offset, and one that would run past the end reports failure
// instead. Numbers are little-endian, as the type library format stores them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/types.h"

namespace kelvaron::runtime {

class ByteView {
 public:
  ByteView() = default;
  ByteView(const platform::BYTE* data, std::size_t size) : data_(data), size_(size) {}

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const platform::BYTE* data() const { return data_; }

  // Whether [offset, offset + length) lies inside, without overflowing.
  bool Contains(std::size_t offset, std::size_t length) const {
    return offset <= size_ && length <= size_ - offset;
  }

  std::optional<ByteView> Slice(std::size_t offset, std::size_t length) const {
    if (!Contains(offset, length)) return std::nullopt;
    return ByteView(data_ + offset, length);
  }

  std::optional<std::uint8_t> U8(std::size_t offset) const { return Read<std::uint8_t>(offset); }
  std::optional<std::uint16_t> U16(std::size_t offset) const { return Read<std::uint16_t>(offset); }
  std::optional<std::int16_t> I16(std::size_t offset) const { return Read<std::int16_t>(offset); }
  std::optional<std::uint32_t> U32(std::size_t offset) const { return Read<std::uint32_t>(offset); }
  std::optional<std::int32_t> I32(std::size_t offset) const { return Read<std::int32_t>(offset); }

 private:
  template <typename T>
  std::optional<T> Read(std::size_t offset) const {
    if (!Contains(offset, sizeof(T))) return std::nullopt;
    // Both targets are little-endian, so the bytes are the value.
    T value;
    std::memcpy(&value, data_ + offset, sizeof(T));
    return value;
  }

  const platform::BYTE* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace kelvaron::runtime
