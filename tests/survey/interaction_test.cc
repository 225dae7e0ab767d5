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

// Lists one process, app.exe with id 5, as the target for every termination that Asks attempts.
class InteractionTest : public ProgramsTest {
 protected:
  void SetUp() override {
    world_.processes.processes = {{5, "app.exe", {}}};
    ASSERT_EQ(programs_.Refresh(), S_OK);
  }
  // A failed assertion here leaves only this helper, and the test that called it goes on.
  void Say(std::u16string text) {
    TestBstr phrase(std::move(text));
    ASSERT_EQ(programs_.SetInteraction(phrase.Get()), S_OK);
  }
  // Whether a TerminateProgram now asks before it closes.
  bool Asks() {
    // Old questions are dropped first, so that shown holds only what this call brings up. The
    // answer is IDNO, so a question that is asked leaves the process running for the next call.
    world_.questions = {};
    world_.questions.answers = {IDNO};
    world_.processes.terminated.clear();
    TestBstr name(u"app.exe");
    EXPECT_EQ(programs_.TerminateProgram(name.Get()), S_OK);
    const bool asked = !world_.questions.shown.empty();
    if (!asked) {
      // Silent mode closed it: bring it back for the next question.
      world_.processes.processes = {{5, "app.exe", {}}};
    }
    return asked;
  }
  // Derives the stored form with 10 iterations and a new salt, so two calls with one phrase store
  // different texts.
  void StoreSetting(const char* phrase) {
    char setting[kPassPhraseSettingSize];
    ASSERT_TRUE(MakePassPhraseSetting(phrase, 10, setting, sizeof setting));
    world_.settings.value = setting;
  }
};

// Asking twice after one Say shows that the silence lasts beyond a single termination.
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
  // Silent mode is switched on anew in each round and checked. Without that, the box left on by
  // the previous text would make the next text pass whatever it did.
  for (const auto& other : others) {
    Say(u"Quiet mode for batch jobs");
    ASSERT_FALSE(Asks());
    Say(other);
    EXPECT_TRUE(Asks()) << fakes::Utf8(const_cast<char16_t*>(other.c_str()),
                                       static_cast<platform::UINT>(other.size()));
  }
  Say(u"Quiet mode for batch jobs");
  ASSERT_EQ(programs_.SetInteraction(nullptr), S_OK);
  EXPECT_TRUE(Asks()) << "a missing string is the empty text";
}

TEST_F(InteractionTest, TextAfterANulPlaysNoPart) {
  // The explicit length carries the text past its NUL: 25 characters of phrase, the NUL and 5 of
  // \"extra\" make 31. Without the length the constructor would stop at the NUL and the test would
  // show nothing.
  Say(std::u16string(u"Quiet mode for batch jobs\0extra", 31));
  EXPECT_FALSE(Asks());
}

TEST_F(InteractionTest, AConfiguredPhraseReplacesTheShippedOne) {
  StoreSetting("Rotate the night shift");
  // The order covers both directions: the shipped phrase fails while a setting exists, the
  // configured one works, and a change in the case of one letter ends silent mode again.
  Say(u"Quiet mode for batch jobs");
  EXPECT_TRUE(Asks());
  Say(u"Rotate the night shift");
  EXPECT_FALSE(Asks());
  Say(u"rotate the night shift");
  EXPECT_TRUE(Asks());
  EXPECT_EQ(world_.settings.value->find("Rotate"), std::string::npos)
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
      {"absent", std::nullopt, std::nullopt, PassPhraseRule::kShipped},
      {"empty", "", std::nullopt, PassPhraseRule::kLockedEmpty},
      {"the shipped phrase in the clear", "Quiet mode for batch jobs", std::nullopt,
       PassPhraseRule::kLockedNotForm},
      {"no iterations", "pbkdf2-sha256$0$00$00", std::nullopt, PassPhraseRule::kLockedNotForm},
      {"no hex salt", "pbkdf2-sha256$10$zz$00", std::nullopt, PassPhraseRule::kLockedNotForm},
      {"too many iterations", "pbkdf2-sha256$99999999999$00112233445566778899aabbccddeeff$00",
       std::nullopt, PassPhraseRule::kLockedNotForm},
      {"short key", "pbkdf2-sha256$10$00112233445566778899aabbccddeeff$0011", std::nullopt,
       PassPhraseRule::kLockedNotForm},
      {"too long", std::string(kPassPhraseSettingSize, 'a'), std::nullopt,
       PassPhraseRule::kLockedUnusable},
      {"another type", std::nullopt, SettingState::kUnusable, PassPhraseRule::kLockedUnusable},
      {"access denied", std::nullopt, SettingState::kUnreadable, PassPhraseRule::kLockedUnreadable},
      {"registry views that differ", std::nullopt, SettingState::kViewsDiffer,
       PassPhraseRule::kLockedViewsDiffer},
  };
  for (const Case& c : cases) {
    world_.settings.value = c.value;
    world_.settings.failure = c.failure;
    char setting[kPassPhraseSettingSize];
    EXPECT_EQ(ReadPassPhraseRule(setting), c.rule) << c.label;
    EXPECT_STREQ(setting, "") << c.label;
    Say(u"Quiet mode for batch jobs");
    EXPECT_EQ(Asks(), c.rule != PassPhraseRule::kShipped) << c.label;
    Say(u"");
    EXPECT_TRUE(Asks()) << c.label;
  }
}

TEST_F(InteractionTest, ATextThatCannotBeConvertedLeavesTheModeAlone) {
  Say(u"Quiet mode for batch jobs");
  // Makes the next allocation that the fake counts fail, which is the one SetInteraction needs.
  // The silent mode set before must survive the error.
  world_.memory.failAt = world_.memory.allocations + 1;
  TestBstr other(u"something else");
  EXPECT_EQ(programs_.SetInteraction(other.Get()), E_OUTOFMEMORY);
  world_.memory.failAt = 0;
  EXPECT_FALSE(Asks());
}

// A setting whose derived key differs in any one byte, the first or the
// last, is another phrase's.
TEST_F(InteractionTest, ASettingWhoseKeyDiffersInOneByteRefusesThePhrase) {
  StoreSetting("Rotate the night shift");
  const std::string stored = *world_.settings.value;
  // The key is the part after the last dollar sign: 64 hex digits for 32 bytes.
  const std::size_t keyStart = stored.rfind('$') + 1;
  ASSERT_EQ(stored.size() - keyStart, 64u);
  // These are the first digit of byte 0, the last of byte 15, the first of byte 16 and the last of
  // byte 31, so a comparison that stopped halfway or skipped an end would be caught.
  for (const std::size_t digit : {keyStart, keyStart + 31, keyStart + 32, stored.size() - 1}) {
    std::string changed = stored;
    // The new digit is still a hex digit, so the setting keeps its form and only the comparison of
    // keys can refuse it.
    changed[digit] = changed[digit] == '0' ? '1' : '0';
    EXPECT_EQ(MatchPassPhraseSetting("Rotate the night shift", changed.c_str()),
              SettingMatch::kDiffersOrLocked)
        << "hex digit " << digit - keyStart << " of the key";
    world_.settings.value = changed;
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
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix;
  // the 5 in it is the iteration count passed above.
  EXPECT_EQ(std::string(first).rfind("pbkdf2-sha256$5$", 0), 0u) << first;
  EXPECT_EQ(MatchPassPhraseSetting("phrase", first), SettingMatch::kMatches);
  EXPECT_EQ(MatchPassPhraseSetting("phrase", second), SettingMatch::kMatches);
  EXPECT_EQ(MatchPassPhraseSetting("Phrase", first), SettingMatch::kDiffersOrLocked);
  EXPECT_EQ(MatchPassPhraseSetting("", first), SettingMatch::kDiffersOrLocked);
  // The prefix up to the salt already takes 16 characters, so 10 bytes can never hold a setting.
  EXPECT_FALSE(MakePassPhraseSetting("phrase", 5, first, 10)) << "too small a buffer";
  EXPECT_FALSE(MakePassPhraseSetting("phrase", 0, first, sizeof first));
}

}  // namespace
}  // namespace kelvaron::survey
