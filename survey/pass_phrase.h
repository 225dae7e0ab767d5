// The pass phrase that switches a Programs object into silent mode. It is a
// setting kept only as a salted, iterated hash (PBKDF2 with HMAC-SHA-256),
// in the text form
//   pbkdf2-sha256$<iterations>$<salt, hex>$<derived key, hex>
// With no setting the shipped phrase applies; an empty setting means that
// silent mode cannot be switched on; a setting of another type or form is
// ignored, as if there were none.
#pragma once

#include "platform/types.h"

namespace kelvaron::survey {

inline constexpr char kShippedPassPhrase[] = "Quiet mode for batch jobs";
inline constexpr platform::DWORD kDefaultPassPhraseIterations = 100000;
inline constexpr platform::DWORD kPassPhraseSaltBytes = 16;
// Room for the longest well-formed setting with its NUL.
inline constexpr platform::DWORD kPassPhraseSettingSize = 160;

// Whether phrase (ANSI text) is the configured pass phrase, case included.
bool IsSilentModePassPhrase(platform::LPCSTR phrase);

// The stored form of phrase with a new random salt, into setting (at least
// kPassPhraseSettingSize bytes). False when the platform's cryptography or
// random source failed.
bool MakePassPhraseSetting(platform::LPCSTR phrase, platform::DWORD iterations, char* setting,
                           platform::DWORD settingSize);

// Whether phrase matches a setting's text; false for a setting that is
// empty or not of the form above (VerifyOutcome tells which).
enum class SettingMatch { Matches, DiffersOrLocked, Malformed };
SettingMatch MatchPassPhraseSetting(platform::LPCSTR phrase, platform::LPCSTR setting);

}  // namespace kelvaron::survey
