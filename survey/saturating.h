// Heap figures are unsigned 32-bit counts; larger totals stay at the largest
// value rather than wrapping round to a small one.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace kelvaron::survey {

inline void AddSaturating(platform::DWORD& figure, std::uint64_t amount) {
  const std::uint64_t sum = std::uint64_t{figure} + amount;
  figure = sum > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<platform::DWORD>(sum);
}

}  // namespace kelvaron::survey
