// Fuzz target for the reading of the stored pass-phrase setting: any bytes
// after the first stored as the setting's value in a private store in memory
// (as a REG_SZ with or without a NUL of its own, a REG_EXPAND_SZ or a
// REG_BINARY, as the first byte picks), then read back into its rule as the
// component reads it. A rule other than Stored leaves no text; a Stored
// setting is NUL-terminated in its buffer and, when it asks for few enough
// iterations to be tried, is never called malformed by the matching. Then
// the text up to the first NUL, as a phrase, is made into a setting of one
// iteration, which must read as Stored and match that phrase alone.
//
// `make fuzz` builds it in build/fuzz (tests/fuzz/CMakeLists.txt) and runs it
// with its seeds; by hand, once it is built:
//   build/fuzz/bin/pass_phrase_setting_fuzzer -max_total_time=60 CORPUS_FOLDER
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/constants.h"
#include "platform/posix/registry/sqlite_registry_services.h"
#include "platform/registry_settings_store.h"
#include "platform/scoped_key.h"
#include "platform/services.h"
#include "survey/pass_phrase.h"

namespace kelvaron::survey {
namespace {

using namespace platform;

constexpr char kKey[] = "Software\\Kelvaron\\Programs";
constexpr char kValue[] = "SilentModePassPhrase";
constexpr char kScheme[] = "pbkdf2-sha256$";
// The most iterations that a try of the matching may cost an input.
constexpr unsigned long kMostTried = 64;

[[noreturn]] void Fail(const char* what, const char* setting) {
  std::fprintf(stderr, "%s: \"%s\"\n", what, setting);
  std::abort();
}

void Store(RegistryServices& registry, DWORD type, const std::string& bytes) {
  ScopedKey key(registry);
  if (registry.RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                               key.Receive(), nullptr) != ERROR_SUCCESS ||
      registry.RegSetValueExA(key.Get(), kValue, 0, type,
                              reinterpret_cast<const BYTE*>(bytes.data()),
                              static_cast<DWORD>(bytes.size())) != ERROR_SUCCESS) {
    Fail("the store refused the setting", "");
  }
}

// The iterations that a setting of the stored form asks for, read as far as
// kMostTried; more, or none, gives kMostTried + 1.
unsigned long AskedIterations(const char* setting) {
  if (std::strncmp(setting, kScheme, sizeof kScheme - 1) != 0) return kMostTried + 1;
  unsigned long count = 0;
  for (const char* c = setting + sizeof kScheme - 1; *c >= '0' && *c <= '9'; ++c) {
    count = count * 10 + static_cast<unsigned long>(*c - '0');
    if (count > kMostTried) return kMostTried + 1;
  }
  return count;
}

}  // namespace
}  // namespace kelvaron::survey

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvaron::platform;
  using namespace kelvaron::survey;
  if (size == 0) return 0;
  static posix::registry::SqliteRegistryServices registry(":memory:");
  RegistrySettingsStore settings(registry, HKEY_LOCAL_MACHINE, kKey);
  Services services{};
  services.registry = &registry;
  services.settings = &settings;
  const ScopedServices inPlace(services);

  const DWORD kTypes[] = {REG_SZ, REG_SZ, REG_EXPAND_SZ, REG_BINARY};
  const DWORD type = kTypes[data[0] & 3];
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((data[0] & 3) == 0) bytes.push_back('\0');
  Store(registry, type, bytes);

  char setting[kPassPhraseSettingSize];
  std::memset(setting, 'x', sizeof setting);
  const PassPhraseRule rule = ReadPassPhraseRule(setting);
  if (std::memchr(setting, '\0', sizeof setting) == nullptr) Fail("no NUL in the setting", "");
  if (rule != PassPhraseRule::kStored && setting[0] != '\0') Fail("text left by a lock", setting);
  if (rule == PassPhraseRule::kStored) {
    if (setting[0] == '\0') Fail("a stored form without text", setting);
    if (AskedIterations(setting) <= kMostTried &&
        MatchPassPhraseSetting("", setting) == SettingMatch::kMalformed) {
      Fail("a stored form called malformed", setting);
    }
  }

  // A phrase of the input made into a setting reads as Stored and matches
  // that phrase alone.
  const std::string phrase = bytes.substr(0, bytes.find('\0'));
  char made[kPassPhraseSettingSize];
  if (!MakePassPhraseSetting(phrase.c_str(), 1, made, sizeof made)) Fail("no setting made", "");
  if (FAILED(settings.WritePassPhraseSetting(made))) Fail("the setting was not written", made);
  if (ReadPassPhraseRule(setting) != PassPhraseRule::kStored || std::strcmp(setting, made) != 0) {
    Fail("a made setting does not read as stored", made);
  }
  if (MatchPassPhraseSetting(phrase.c_str(), made) != SettingMatch::kMatches ||
      !IsSilentModePassPhrase(phrase.c_str())) {
    Fail("a made setting does not match its phrase", made);
  }
  const std::string other = phrase + "\x01";
  if (MatchPassPhraseSetting(other.c_str(), made) != SettingMatch::kDiffersOrLocked) {
    Fail("a made setting matches another phrase", made);
  }
  if (FAILED(settings.RemovePassPhraseSetting())) Fail("the setting was not removed", made);
  return 0;
}
