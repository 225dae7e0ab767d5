#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "survey/pass_phrase.h"
#include "survey/programs.h"
#include "tests/survey/survey_test_support.h"

namespace kelvaron::survey {
namespace {

using fakes::TestBstr;
using platform::E_OUTOFMEMORY;
using platform::IDNO;
using platform::S_OK;

class InteractionTest : public ProgramsTest {
 protected:
  void SetUp() override {
    world.processes.processes = {{5, "app.exe", {}}};
    ASSERT_EQ(programs.Refresh(), S_OK);
  }
  void Say(std::u16string text) {
    TestBstr phrase(std::move(text));
    ASSERT_EQ(programs.SetInteraction(phrase.get()), S_OK);
  }
  // Whether a TerminateProgram now asks before it closes.
  bool Asks() {
    world.questions = {};
    world.questions.answers = {IDNO};
    world.processes.terminated.clear();
    TestBstr name(u"app.exe");
    EXPECT_EQ(programs.TerminateProgram(name.get()), S_OK);
    const bool asked = !world.questions.shown.empty();
    if (!asked) {
      // Silent mode closed it: bring it back for the next question.
      world.processes.processes = {{5, "app.exe", {}}};
    }
    return asked;
  }
  void StoreSetting(const char* phrase) {
    char setting[kPassPhraseSettingSize];
    ASSERT_TRUE(MakePassPhraseSetting(phrase, 10, setting, sizeof setting));
    world.settings.value = setting;
  }
};

TEST_F(InteractionTest, ANewObjectAsksAndTheShippedPhraseSilencesIt) {
  EXPECT_TRUE(Asks());
  Say(u"Quiet mode for batch jobs");
  EXPECT_FALSE(Asks());
  EXPECT_FALSE(Asks()) << "Refresh and TerminateProgram leave the mode alone";
}

TEST_F(InteractionTest, AnyOtherTextBringsTheBoxBack) {
  const std::u16string others[] = {
      u"quiet mode for batch jobs",  u"Quiet mode for batch jobs ",
      u" Quiet mode for batch jobs", u"",
      u"Quiet mode for batch job",   u"QUIET MODE FOR BATCH JOBS",
  };
  for (const auto& other : others) {
    Say(u"Quiet mode for batch jobs");
    ASSERT_FALSE(Asks());
    Say(other);
    EXPECT_TRUE(Asks()) << fakes::Utf8(const_cast<char16_t*>(other.c_str()),
                                       static_cast<platform::UINT>(other.size()));
  }
  Say(u"Quiet mode for batch jobs");
  ASSERT_EQ(programs.SetInteraction(nullptr), S_OK);
  EXPECT_TRUE(Asks()) << "a missing string is the empty text";
}

TEST_F(InteractionTest, TextAfterANulPlaysNoPart) {
  Say(std::u16string(u"Quiet mode for batch jobs\0extra", 31));
  EXPECT_FALSE(Asks());
}

TEST_F(InteractionTest, AConfiguredPhraseReplacesTheShippedOne) {
  StoreSetting("Rotate the night shift");
  Say(u"Quiet mode for batch jobs");
  EXPECT_TRUE(Asks());
  Say(u"Rotate the night shift");
  EXPECT_FALSE(Asks());
  Say(u"rotate the night shift");
  EXPECT_TRUE(Asks());
  EXPECT_EQ(world.settings.value->find("Rotate"), std::string::npos)
      << "the phrase is never kept in the clear";
}

// Only a missing setting lets the shipped phrase in; every other state that
// gives no stored form locks silent mode, whatever the phrase.
TEST_F(InteractionTest, EverySettingButAMissingOneThatGivesNoStoredFormLocksSilentMode) {
  using platform::SettingState;
  struct Case {
    const char* label;
    std::optional<std::string> value;
    std::optional<SettingState> failure;
    PassPhraseRule rule;
  };
  const Case cases[] = {
      {"absent", std::nullopt, std::nullopt, PassPhraseRule::Shipped},
      {"empty", "", std::nullopt, PassPhraseRule::LockedEmpty},
      {"the shipped phrase in the clear", "Quiet mode for batch jobs", std::nullopt,
       PassPhraseRule::LockedNotForm},
      {"no iterations", "pbkdf2-sha256$0$00$00", std::nullopt, PassPhraseRule::LockedNotForm},
      {"no hex salt", "pbkdf2-sha256$10$zz$00", std::nullopt, PassPhraseRule::LockedNotForm},
      {"too many iterations", "pbkdf2-sha256$99999999999$00112233445566778899aabbccddeeff$00",
       std::nullopt, PassPhraseRule::LockedNotForm},
      {"short key", "pbkdf2-sha256$10$00112233445566778899aabbccddeeff$0011", std::nullopt,
       PassPhraseRule::LockedNotForm},
      {"too long", std::string(kPassPhraseSettingSize, 'a'), std::nullopt,
       PassPhraseRule::LockedUnusable},
      {"another type", std::nullopt, SettingState::Unusable, PassPhraseRule::LockedUnusable},
      {"access denied", std::nullopt, SettingState::Unreadable, PassPhraseRule::LockedUnreadable},
  };
  for (const Case& c : cases) {
    world.settings.value = c.value;
    world.settings.failure = c.failure;
    char setting[kPassPhraseSettingSize];
    EXPECT_EQ(ReadPassPhraseRule(setting), c.rule) << c.label;
    EXPECT_STREQ(setting, "") << c.label;
    Say(u"Quiet mode for batch jobs");
    EXPECT_EQ(Asks(), c.rule != PassPhraseRule::Shipped) << c.label;
    Say(u"");
    EXPECT_TRUE(Asks()) << c.label;
  }
}

TEST_F(InteractionTest, ATextThatCannotBeConvertedLeavesTheModeAlone) {
  Say(u"Quiet mode for batch jobs");
  world.memory.failAt = world.memory.allocations + 1;
  TestBstr other(u"something else");
  EXPECT_EQ(programs.SetInteraction(other.get()), E_OUTOFMEMORY);
  world.memory.failAt = 0;
  EXPECT_FALSE(Asks());
}

// A setting whose derived key differs in any one byte, the first or the
// last, is another phrase's.
TEST_F(InteractionTest, ASettingWhoseKeyDiffersInOneByteRefusesThePhrase) {
  StoreSetting("Rotate the night shift");
  const std::string stored = *world.settings.value;
  const std::size_t keyStart = stored.rfind('$') + 1;
  ASSERT_EQ(stored.size() - keyStart, 64u);
  for (const std::size_t digit : {keyStart, keyStart + 31, keyStart + 32, stored.size() - 1}) {
    std::string changed = stored;
    changed[digit] = changed[digit] == '0' ? '1' : '0';
    EXPECT_EQ(MatchPassPhraseSetting("Rotate the night shift", changed.c_str()),
              SettingMatch::DiffersOrLocked)
        << "hex digit " << digit - keyStart << " of the key";
    world.settings.value = changed;
    Say(u"Rotate the night shift");
    EXPECT_TRUE(Asks()) << "hex digit " << digit - keyStart << " of the key";
  }
}

TEST(PassPhraseSetting, RoundTripsAndUsesAFreshSaltEachTime) {
  char first[kPassPhraseSettingSize];
  char second[kPassPhraseSettingSize];
  ASSERT_TRUE(MakePassPhraseSetting("phrase", 5, first, sizeof first));
  ASSERT_TRUE(MakePassPhraseSetting("phrase", 5, second, sizeof second));
  EXPECT_STRNE(first, second);
  EXPECT_EQ(std::string(first).rfind("pbkdf2-sha256$5$", 0), 0u) << first;
  EXPECT_EQ(MatchPassPhraseSetting("phrase", first), SettingMatch::Matches);
  EXPECT_EQ(MatchPassPhraseSetting("phrase", second), SettingMatch::Matches);
  EXPECT_EQ(MatchPassPhraseSetting("Phrase", first), SettingMatch::DiffersOrLocked);
  EXPECT_EQ(MatchPassPhraseSetting("", first), SettingMatch::DiffersOrLocked);
  EXPECT_FALSE(MakePassPhraseSetting("phrase", 5, first, 10)) << "too small a buffer";
  EXPECT_FALSE(MakePassPhraseSetting("phrase", 0, first, sizeof first));
}

}  // namespace
}  // namespace kelvaron::survey
