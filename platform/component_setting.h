// Where the component's one setting lives: under HKEY_LOCAL_MACHINE, this
// key (on a 64-bit Windows in both registry views). Both backends make their
// system settings at it.
#pragma once

namespace kelvaron::platform {

inline constexpr char kComponentSettingKey[] = "SOFTWARE\\Kelvaron\\Programs";

}  // namespace kelvaron::platform
