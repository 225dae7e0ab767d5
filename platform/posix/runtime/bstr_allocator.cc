/*
 * Hands out a pointer just past the length prefix of a malloc block, so reading the length or
 * freeing the string must first step back to the start of the block through BlockOf.
 */
#include "platform/posix/runtime/bstr_allocator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace kelvaron::runtime {
namespace {

using LengthPrefix = std::uint32_t;
constexpr std::size_t kPrefixBytes = sizeof(LengthPrefix);

char* BlockOf(BSTR text) { return reinterpret_cast<char*>(text) - kPrefixBytes; }

}  // namespace

BSTR AllocateBstr(const OLECHAR* text, UINT length) {
  // With a 4-byte prefix and 2-byte units this is 2147483644, which keeps the size of the whole
  // block within 32 bits, so neither the byte count nor the malloc size can wrap.
  constexpr std::size_t kMaxUnits =
      (std::numeric_limits<LengthPrefix>::max() - kPrefixBytes - sizeof(OLECHAR)) / sizeof(OLECHAR);
  if (length > kMaxUnits || (text == nullptr && length != 0)) return nullptr;
  std::size_t bytes = std::size_t{length} * sizeof(OLECHAR);
  void* block = std::malloc(kPrefixBytes + bytes + sizeof(OLECHAR));
  if (block == nullptr) return nullptr;
  auto prefix = static_cast<LengthPrefix>(bytes);
  std::memcpy(block, &prefix, kPrefixBytes);
  auto* string = reinterpret_cast<OLECHAR*>(static_cast<char*>(block) + kPrefixBytes);
  // An empty string may come with a null text, which memcpy must not be given.
  if (bytes != 0) std::memcpy(string, text, bytes);
  string[length] = u'\0';
  return string;
}

BSTR AllocateBstr(std::u16string_view text) {
  if (text.size() > std::numeric_limits<UINT>::max()) return nullptr;
  return AllocateBstr(text.data(), static_cast<UINT>(text.size()));
}

UINT BstrLength(BSTR text) {
  if (text == nullptr) return 0;
  LengthPrefix bytes;
  std::memcpy(&bytes, BlockOf(text), kPrefixBytes);
  // The prefix counts bytes without the NUL: three units store 6 and give 3.
  return bytes / sizeof(OLECHAR);
}

void FreeBstr(BSTR text) {
  if (text != nullptr) std::free(BlockOf(text));
}

}  // namespace kelvaron::runtime
