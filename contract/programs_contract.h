// What a client names the component by: the ids and interfaces of its
// interface description (made from resources/Kelvaron.idl) and the ProgIDs
// that its registry script writes.
#pragma once

#include <array>
#include <cstddef>

#include "contract/programs_interfaces.h"

namespace kelvaron::contract {

// The ProgID that names whichever version is registered, and the one of this
// version, which the first's CurVer names.
inline constexpr char kProgId[] = "Kelvaron.Programs";
inline constexpr char kVersionProgId[] = "Kelvaron.Programs.1";

// kProgId in the runtime's 16-bit text, for CLSIDFromProgID.
inline constexpr std::array<char16_t, sizeof kProgId> kProgIdUtf16 = [] {
  std::array<char16_t, sizeof kProgId> wide{};
  for (std::size_t i = 0; i < wide.size(); ++i) wide[i] = static_cast<char16_t>(kProgId[i]);
  return wide;
}();

}  // namespace kelvaron::contract
