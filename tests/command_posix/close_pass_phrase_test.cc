// kelvaron close --pass-phrase-stdin and the pass-phrase setting, on the
// store that the program's commands and component share.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/constants.h"
#include "platform/scoped_key.h"
#include "platform/services.h"
#include "survey/pass_phrase.h"
#include "tests/support_posix/command_run.h"

namespace kelvaron::platform {
namespace {

using Outcome = test_support::CommandOutcome;

constexpr char kClose[] = KELVARON_TOOL_PATH " close no-such-program-anywhere --pass-phrase-stdin";

// Puts the setting back to none when it goes, as the other tests expect.
struct SettingRemover {
  ~SettingRemover() { EXPECT_EQ(Settings().RemovePassPhraseSetting(), S_OK); }
};

TEST(ClosePassPhrase, APhraseHoldingANulIsRefusedBeforeAnythingIsMade) {
  const Outcome refused = test_support::RunCommand(
      std::string("printf 'Quiet mode for batch jobs\\000garbage\\n' | ") + kClose + " 2>&1");
  EXPECT_EQ(refused.status, 2) << refused.output;
  EXPECT_EQ(refused.output, "kelvaron: a pass phrase cannot hold a NUL character\n");
}

TEST(ClosePassPhrase, SaysWhenTheSettingLocksSilentModeAndWhy) {
  SettingRemover remover;
  char stored[survey::kPassPhraseSettingSize];
  ASSERT_TRUE(survey::MakePassPhraseSetting("night shift", 10, stored, sizeof stored));
  struct Case {
    const char* label;
    std::optional<std::string> text;  // none: a number instead of a string
    const char* reason;               // nullptr: not locked
  };
  const Case cases[] = {
      {"stored form", std::string(stored), nullptr},
      {"empty", std::string(), "the pass-phrase setting is empty"},
      {"in the clear", std::string("Quiet mode for batch jobs"),
       "the pass-phrase setting is not of the stored form"},
      {"a number", std::nullopt, "the pass-phrase setting is not a string, or too long"},
  };
  ASSERT_EQ(Settings().RemovePassPhraseSetting(), S_OK);
  Outcome shipped =
      test_support::RunCommand(std::string(kClose) + " 2>&1", "Quiet mode for batch jobs\n");
  EXPECT_EQ(shipped.status, 1) << shipped.output;
  EXPECT_EQ(shipped.output.find("locked"), std::string::npos) << shipped.output;
  for (const Case& c : cases) {
    if (c.text) {
      ASSERT_EQ(Settings().WritePassPhraseSetting(c.text->c_str()), S_OK);
    } else {
      ScopedKey key(Registry());
      ASSERT_EQ(
          Registry().RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelvaron\\Programs", 0, nullptr,
                                     0, KEY_SET_VALUE, nullptr, key.Receive(), nullptr),
          ERROR_SUCCESS);
      const DWORD number = 1;
      ASSERT_EQ(Registry().RegSetValueExA(key.Get(), "SilentModePassPhrase", 0, REG_DWORD,
                                          reinterpret_cast<const BYTE*>(&number), sizeof number),
                ERROR_SUCCESS);
    }
    // Standard error alone: the message is there whatever the close gives.
    const Outcome closed = test_support::RunCommand(std::string(kClose) + " 2>&1 >/dev/null",
                                                    "Quiet mode for batch jobs\n");
    EXPECT_EQ(closed.status, 1) << c.label << ": " << closed.output;
    if (c.reason == nullptr) {
      EXPECT_EQ(closed.output.find("locked"), std::string::npos) << c.label << closed.output;
    } else {
      EXPECT_NE(closed.output.find(std::string("kelvaron: ") + c.reason +
                                   ": silent mode is locked; set it with kelvaron pass-phrase "
                                   "set\n"),
                std::string::npos)
          << c.label << ": " << closed.output;
    }
  }
}

}  // namespace
}  // namespace kelvaron::platform
