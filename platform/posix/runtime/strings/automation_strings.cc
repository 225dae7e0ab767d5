// Automation strings of the Linux runtime, laid out as the platform's: a
// 4-byte byte length, the UTF-16 units, then a 2-byte NUL, in one block of
// task memory; the string's pointer is to the units.
#include <cstdint>
#include <cstring>

#include "platform/automation/runtime_services.h"

namespace kelvaron::platform {
namespace {

using LengthPrefix = std::uint32_t;
constexpr std::size_t kPrefixBytes = sizeof(LengthPrefix);
// The most units whose byte length, with the prefix and the NUL, fits the
// prefix's 32 bits.
constexpr UINT kMaxUnits = (UINT32_MAX - kPrefixBytes - sizeof(OLECHAR)) / sizeof(OLECHAR);

char* BlockOf(BSTR text) { return reinterpret_cast<char*>(text) - kPrefixBytes; }

}  // namespace

BSTR KELVARON_STDCALL SysAllocStringLen(LPCOLESTR text, UINT length) {
  if (length > kMaxUnits) return nullptr;
  const std::size_t bytes = std::size_t{length} * sizeof(OLECHAR);
  void* block = CoTaskMemAlloc(kPrefixBytes + bytes + sizeof(OLECHAR));
  if (block == nullptr) return nullptr;
  const auto prefix = static_cast<LengthPrefix>(bytes);
  std::memcpy(block, &prefix, kPrefixBytes);
  auto* units = reinterpret_cast<OLECHAR*>(static_cast<char*>(block) + kPrefixBytes);
  if (text != nullptr) {
    if (bytes != 0) std::memcpy(units, text, bytes);
  } else {
    std::memset(units, 0, bytes);
  }
  units[length] = u'\0';
  return units;
}

BSTR KELVARON_STDCALL SysAllocString(LPCOLESTR text) {
  if (text == nullptr) return nullptr;
  std::size_t units = 0;
  while (text[units] != u'\0') ++units;
  if (units > kMaxUnits) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(units));
}

UINT KELVARON_STDCALL SysStringLen(BSTR text) {
  if (text == nullptr) return 0;
  LengthPrefix bytes;
  std::memcpy(&bytes, BlockOf(text), kPrefixBytes);
  return bytes / sizeof(OLECHAR);
}

void KELVARON_STDCALL SysFreeString(BSTR text) {
  if (text != nullptr) CoTaskMemFree(BlockOf(text));
}

}  // namespace kelvaron::platform
