// The pass phrase that switches a Programs object into silent mode. It is a
// setting kept only as a salted, iterated hash (PBKDF2 with HMAC-SHA-256),
// in the text form
//   pbkdf2-sha256$<iterations>$<salt, hex>$<derived key, hex>
// With no setting the shipped phrase applies; an empty setting means that
// silent mode cannot be switched on, and so does every other setting that
// gives no stored form: the shipped phrase, which anyone can read, never
// stands in for a setting that is there but cannot be used.
#pragma once

#include "platform/types.h"

namespace kelvaron::survey {

inline constexpr char kShippedPassPhrase[] = "Quiet mode for batch jobs";
inline constexpr platform::DWORD kDefaultPassPhraseIterations = 100000;
inline constexpr platform::DWORD kPassPhraseSaltBytes = 16;
// Room for the longest well-formed setting with its NUL.
inline constexpr platform::DWORD kPassPhraseSettingSize = 160;

// What the setting in force makes of silent mode.
enum class PassPhraseRule {
  kShipped,            // no setting: the shipped phrase
  kStored,             // a setting of the stored form: the phrase it was made from
  kLockedEmpty,        // the empty setting
  kLockedNotForm,      // text not of the stored form, such as a phrase in the clear
  kLockedUnusable,     // a value of another type, or one too long
  kLockedUnreadable,   // a setting that cannot be read
  kLockedViewsDiffer,  // registry views that hold different settings
};

// Reads the setting in force into setting; its text is the stored form when
// the rule is Stored, and "" otherwise.
PassPhraseRule ReadPassPhraseRule(char (&setting)[kPassPhraseSettingSize]);

// Whether phrase (ANSI text) is the configured pass phrase, case included.
bool IsSilentModePassPhrase(platform::LPCSTR phrase);

// The stored form of phrase with a new random salt, into setting (at least
// kPassPhraseSettingSize bytes). False when the platform's cryptography or
// random source failed.
bool MakePassPhraseSetting(platform::LPCSTR phrase, platform::DWORD iterations, char* setting,
                           platform::DWORD settingSize);

// Whether phrase matches a setting's text: DiffersOrLocked for a setting of
// the form above made from another phrase, for the empty setting and when
// the platform's cryptography fails; Malformed for text of any other form.
enum class SettingMatch { kMatches, kDiffersOrLocked, kMalformed };
SettingMatch MatchPassPhraseSetting(platform::LPCSTR phrase, platform::LPCSTR setting);

}  // namespace kelvaron::survey
