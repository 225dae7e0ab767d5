/*
 * Keeps each string in one heap block and hands out the address just past its prefix, so that
 * measuring and freeing both step back to the block's start.
 */
#include "platform/posix/heap_automation_strings.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/ansi_text.h"

namespace kelvaron::platform::posix {
namespace {

using LengthPrefix = std::uint32_t;
constexpr std::size_t kPrefixBytes = sizeof(LengthPrefix);

LengthPrefix* PrefixOf(BSTR text) {
  return reinterpret_cast<LengthPrefix*>(reinterpret_cast<char*>(text) - kPrefixBytes);
}

}  // namespace

BSTR HeapAutomationStrings::SysAllocString(LPCOLESTR text) {
  if (text == nullptr) return nullptr;
  auto units = static_cast<std::size_t>(lstrlenW(text));
  // The prefix holds the byte length, so it must fit 32 bits.
  if (units > (UINT32_MAX - kPrefixBytes - sizeof(OLECHAR)) / sizeof(OLECHAR)) return nullptr;
  std::size_t bytes = units * sizeof(OLECHAR);
  // For "ab" this is 4 + 4 + 2 = 10 bytes: the prefix holds 4, and SysStringLen later gives 4 / 2
  // = 2.
  void* block = std::malloc(kPrefixBytes + bytes + sizeof(OLECHAR));
  if (block == nullptr) return nullptr;
  auto prefix = static_cast<LengthPrefix>(bytes);
  std::memcpy(block, &prefix, kPrefixBytes);
  auto* string = reinterpret_cast<OLECHAR*>(static_cast<char*>(block) + kPrefixBytes);
  std::memcpy(string, text, bytes);
  string[units] = u'\0';
  return string;
}

UINT HeapAutomationStrings::SysStringLen(BSTR text) {
  if (text == nullptr) return 0;
  LengthPrefix bytes;
  std::memcpy(&bytes, PrefixOf(text), kPrefixBytes);
  return bytes / sizeof(OLECHAR);
}

void HeapAutomationStrings::SysFreeString(BSTR text) {
  if (text == nullptr) return;
  // Only the block's start may go to free, so text must be a pointer that SysAllocString gave.
  std::free(PrefixOf(text));
}

}  // namespace kelvaron::platform::posix
