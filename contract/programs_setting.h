// Where the component's one setting lives: the string value
// SilentModePassPhrase under HKEY_LOCAL_MACHINE\SOFTWARE\Kelvaron\Programs (on
// a 64-bit Windows in both registry views).
#pragma once

namespace kelvaron::contract {

inline constexpr char kSettingKey[] = "SOFTWARE\\Kelvaron\\Programs";
inline constexpr char kPassPhraseValueName[] = "SilentModePassPhrase";

}  // namespace kelvaron::contract
