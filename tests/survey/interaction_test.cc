#include <gtest/gtest.h>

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

TEST_F(InteractionTest, AnEmptySettingLocksSilentModeAndAMalformedOneIsIgnored) {
  world.settings.value = "";
  Say(u"Quiet mode for batch jobs");
  EXPECT_TRUE(Asks());
  Say(u"");
  EXPECT_TRUE(Asks());

  const char* malformed[] = {
      "Quiet mode for batch jobs",
      "pbkdf2-sha256$0$00$00",
      "pbkdf2-sha256$10$zz$00",
      "pbkdf2-sha256$99999999999$00112233445566778899aabbccddeeff$00",
      "pbkdf2-sha256$10$00112233445566778899aabbccddeeff$0011",
  };
  for (const char* value : malformed) {
    world.settings.value = value;
    Say(u"Quiet mode for batch jobs");
    EXPECT_FALSE(Asks()) << value;
  }
  world.settings.value = "x";
  world.settings.wrongType = true;
  Say(u"Quiet mode for batch jobs");
  EXPECT_FALSE(Asks()) << "a value of another type is ignored";
}

TEST_F(InteractionTest, ATextThatCannotBeConvertedLeavesTheModeAlone) {
  Say(u"Quiet mode for batch jobs");
  world.memory.failAt = world.memory.allocations + 1;
  TestBstr other(u"something else");
  EXPECT_EQ(programs.SetInteraction(other.get()), E_OUTOFMEMORY);
  world.memory.failAt = 0;
  EXPECT_FALSE(Asks());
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
