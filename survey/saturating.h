// Heap figures are unsigned 64-bit byte counts; a sum stays at the largest
// value rather than wrapping round to a small one. The 32-bit queries see a
// figure saturated at 0xFFFFFFFF.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace kelvaron::survey {

inline void AddSaturating(std::uint64_t& figure, std::uint64_t amount) {
  figure = amount > UINT64_MAX - figure ? UINT64_MAX : figure + amount;
}

constexpr platform::DWORD SaturatedToDword(std::uint64_t figure) {
  return figure > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<platform::DWORD>(figure);
}

}  // namespace kelvaron::survey
