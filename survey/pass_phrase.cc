#include "survey/pass_phrase.h"

#include "platform/ansi_text.h"
#include "platform/crypto.h"
#include "platform/services.h"

namespace kelvaron::survey {

using namespace platform;

namespace {

constexpr char kScheme[] = "pbkdf2-sha256$";
constexpr DWORD kMaxIterations = 10000000;
constexpr char kHexDigits[] = "0123456789abcdef";

// Gives -1 for a non-digit, NUL included, which is how ReadHex notices text that ends too early.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads exactly count bytes of hex digits ending at a '$' or the NUL.
bool ReadHex(LPCSTR& cursor, BYTE* out, DWORD count, char terminator) {
  for (DWORD i = 0; i < count; ++i) {
    const int high = HexValue(cursor[0]);
    if (high < 0) return false;
    // Read only after the first digit proved valid, so a NUL there is never passed.
    const int low = HexValue(cursor[1]);
    if (low < 0) return false;
    // The digits 3 and f give 3 * 16 + 15 = 63.
    out[i] = static_cast<BYTE>(high * 16 + low);
    cursor += 2;
  }
  if (*cursor != terminator) return false;
  // Steps over '$' to the next field but stays on the final NUL.
  if (terminator != '\0') ++cursor;
  return true;
}

char* WriteHex(char* out, const BYTE* bytes, DWORD count) {
  for (DWORD i = 0; i < count; ++i) {
    *out++ = kHexDigits[bytes[i] >> 4];
    *out++ = kHexDigits[bytes[i] & 0xF];
  }
  return out;
}

struct ParsedSetting {
  DWORD iterations = 0;
  BYTE salt[kPassPhraseSaltBytes] = {};
  BYTE key[kDerivedKeyBytes] = {};
};

bool ParseSetting(LPCSTR setting, ParsedSetting& parsed) {
  for (const char* s = kScheme; *s != '\0'; ++s, ++setting) {
    if (*setting != *s) return false;
  }
  std::uint64_t iterations = 0;
  if (*setting < '0' || *setting > '9') return false;
  while (*setting >= '0' && *setting <= '9') {
    iterations = iterations * 10 + static_cast<std::uint64_t>(*setting - '0');
    // Checked after each digit, so the value stays below 100,000,010 and a long run of digits
    // cannot overflow.
    if (iterations > kMaxIterations) return false;
    ++setting;
  }
  if (iterations == 0 || *setting != '$') return false;
  ++setting;
  parsed.iterations = static_cast<DWORD>(iterations);
  return ReadHex(setting, parsed.salt, kPassPhraseSaltBytes, '$') &&
         ReadHex(setting, parsed.key, kDerivedKeyBytes, '\0');
}

bool Derive(LPCSTR phrase, const BYTE* salt, DWORD iterations, BYTE (&key)[kDerivedKeyBytes]) {
  return DerivePbkdf2Sha256(reinterpret_cast<const BYTE*>(phrase),
                            static_cast<SIZE_T>(lstrlenA(phrase)), salt, kPassPhraseSaltBytes,
                            iterations, key);
}

// Compares without an early exit, so that the time taken tells nothing of
// where the keys differ.
bool SameKey(const BYTE (&a)[kDerivedKeyBytes], const BYTE (&b)[kDerivedKeyBytes]) {
  BYTE difference = 0;
  for (DWORD i = 0; i < kDerivedKeyBytes; ++i) difference |= static_cast<BYTE>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace

SettingMatch MatchPassPhraseSetting(LPCSTR phrase, LPCSTR setting) {
  // Caught before parsing, which would report the empty setting as malformed.
  if (setting[0] == '\0') return SettingMatch::kDiffersOrLocked;
  ParsedSetting parsed;
  if (!ParseSetting(setting, parsed)) return SettingMatch::kMalformed;
  BYTE key[kDerivedKeyBytes];
  if (!Derive(phrase, parsed.salt, parsed.iterations, key)) return SettingMatch::kDiffersOrLocked;
  return SameKey(key, parsed.key) ? SettingMatch::kMatches : SettingMatch::kDiffersOrLocked;
}

PassPhraseRule ReadPassPhraseRule(char (&setting)[kPassPhraseSettingSize]) {
  setting[0] = '\0';
  const SettingState state = Settings().ReadPassPhraseSetting(setting, sizeof setting);
  PassPhraseRule rule = PassPhraseRule::kLockedUnreadable;
  switch (state) {
    case SettingState::kAbsent:
      rule = PassPhraseRule::kShipped;
      break;
    case SettingState::kPresent: {
      setting[sizeof setting - 1] = '\0';
      ParsedSetting parsed;
      rule = setting[0] == '\0'              ? PassPhraseRule::kLockedEmpty
             : ParseSetting(setting, parsed) ? PassPhraseRule::kStored
                                             : PassPhraseRule::kLockedNotForm;
      break;
    }
    case SettingState::kUnusable:
      rule = PassPhraseRule::kLockedUnusable;
      break;
    case SettingState::kUnreadable:
      break;
    case SettingState::kViewsDiffer:
      rule = PassPhraseRule::kLockedViewsDiffer;
      break;
  }
  if (rule != PassPhraseRule::kStored) setting[0] = '\0';
  return rule;
}

bool IsSilentModePassPhrase(LPCSTR phrase) {
  char setting[kPassPhraseSettingSize];
  switch (ReadPassPhraseRule(setting)) {
    case PassPhraseRule::kShipped:
      return lstrcmpA(phrase, kShippedPassPhrase) == 0;
    case PassPhraseRule::kStored:
      return MatchPassPhraseSetting(phrase, setting) == SettingMatch::kMatches;
    default:
      // Every other state locks silent mode.
      return false;
  }
}

bool MakePassPhraseSetting(LPCSTR phrase, DWORD iterations, char* setting, DWORD settingSize) {
  // The same iteration limits as in ParseSetting, so that a setting made here can be read back.
  if (settingSize < kPassPhraseSettingSize || iterations == 0 || iterations > kMaxIterations) {
    return false;
  }
  BYTE salt[kPassPhraseSaltBytes];
  BYTE key[kDerivedKeyBytes];
  // Both steps come before the first write, so a failure leaves setting untouched.
  if (!GenerateRandomBytes(salt, sizeof salt) || !Derive(phrase, salt, iterations, key)) {
    return false;
  }
  char* out = setting;
  for (const char* s = kScheme; *s != '\0'; ++s) *out++ = *s;
  char digits[12];
  int count = 0;
  // Digits come out lowest first and are copied in reverse: 1200 is held as 0, 0, 2, 1. The limit
  // of 10000000 needs 8 of the 12 places.
  for (DWORD rest = iterations; rest != 0; rest /= 10) digits[count++] = kHexDigits[rest % 10];
  while (count > 0) *out++ = digits[--count];
  *out++ = '$';
  out = WriteHex(out, salt, sizeof salt);
  *out++ = '$';
  out = WriteHex(out, key, sizeof key);
  *out = '\0';
  return true;
}

}  // namespace kelvaron::survey
