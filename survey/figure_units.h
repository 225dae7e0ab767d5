// A heap figure in the unit that a query's Flags select: 1 hundredths of a
// kilobyte, 2 hundredths of a megabyte, anything else bytes. The quotients
// are exact: bytes x 100 is formed in 64 bits.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace kelvaron::survey {

constexpr platform::DWORD FigureInUnit(platform::DWORD bytes, platform::LONG Flags) {
  const std::uint64_t hundredfold = std::uint64_t{bytes} * 100u;
  switch (Flags) {
    case 1:
      return static_cast<platform::DWORD>(hundredfold / 1024u);
    case 2:
      return static_cast<platform::DWORD>(hundredfold / 1048576u);
    default:
      return bytes;
  }
}

}  // namespace kelvaron::survey
