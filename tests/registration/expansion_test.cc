// The replacement pre-pass and the table it reads.
#include <gtest/gtest.h>

#include <string>

#include "platform/automation/automation_results.h"
#include "platform/constants.h"
#include "platform/services.h"
#include "registration/script_parser.h"
#include "tests/fakes/failing_task_memory.h"

namespace kelvaron::registration {
namespace {

using namespace platform;
using fakes::FailingTaskMemory;

// The text is "" both for an empty expansion and when no buffer was handed out; only the result
// tells the two apart.
struct Expansion {
  HRESULT result;
  std::string text;
};

// Runs the pre-pass once and copies its output. A failed run must leave the pointer null; the
// buffer of a good run is freed through the task memory in force, so that the tests' counts of
// outstanding blocks come out even.
Expansion Expand(const ReplacementTable& table, const std::string& script) {
  ScriptParser parser(table);
  LPSTR expanded = nullptr;
  const HRESULT hr = parser.ExpandReplacements(script.c_str(), &expanded);
  Expansion out{hr, expanded != nullptr ? expanded : ""};
  if (FAILED(hr)) {
    EXPECT_EQ(expanded, nullptr);
  }
  Tasks().CoTaskMemFree(expanded);
  return out;
}

class Replacements : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(table_.Insert(u"Module", u"C:\\Kelvaron.dll"), S_OK);
    // Differs from the first entry in case only. It is accepted as an entry of its own, but
    // lookups ignore case and stop at the first.
    ASSERT_EQ(table_.Insert(u"MODULE", u"second"), S_OK);
    // The text is itself a marker, so a second pass over replaced text would show.
    ASSERT_EQ(table_.Insert(u"Loop", u"%Module%"), S_OK);
    ASSERT_EQ(table_.Insert(u" a b ", u"spaced"), S_OK);
    ASSERT_EQ(table_.Insert(name31_.c_str(), u"31"), S_OK);
    ASSERT_EQ(table_.Insert(name32_.c_str(), u"32"), S_OK);
    ASSERT_EQ(table_.Insert(u"Empty", u""), S_OK);
  }

  const std::u16string name31_ = std::u16string(31, u'n');
  const std::u16string name32_ = std::u16string(32, u'n');
  ReplacementTable table_;
};

// A doubled percent sign gives one plain sign, so in "%%Module%%" the word between the pairs is
// ordinary text and "%Module%" comes out. Spaces belong to the name: "% a b %" finds the entry " a
// b ", while "% Module%" finds none. A marker left open or not in the table fails the whole
// script, even after good text as in "abc%".
TEST_F(Replacements, ReplaceMarkersWhereverTheyStand) {
  const struct {
    const char* script;
    HRESULT result;
    const char* text;
  } cases[] = {
      {"%MODULE% %module% %Module%", S_OK, "C:\\Kelvaron.dll C:\\Kelvaron.dll C:\\Kelvaron.dll"},
      {"s '%Module%'", S_OK, "s 'C:\\Kelvaron.dll'"},
      {"100%%", S_OK, "100%"},
      {"%%Module%%", S_OK, "%Module%"},
      {"%Loop%", S_OK, "%Module%"},
      {"% a b %", S_OK, "spaced"},
      {"x%Empty%y", S_OK, "xy"},
      {"", S_OK, ""},
      {"%", DISP_E_EXCEPTION, ""},
      {"abc%", DISP_E_EXCEPTION, ""},
      {"%Module", DISP_E_EXCEPTION, ""},
      {"%Unknown%", DISP_E_EXCEPTION, ""},
      {"% Module%", DISP_E_EXCEPTION, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const Expansion got = Expand(table_, c.script);
    EXPECT_EQ(got.result, c.result);
    EXPECT_EQ(got.text, c.text);
  }
}

// Both the 31-byte and the 32-byte name are in the table, so only the length can make the second
// fail. The 300-byte name has no entry, yet gives E_FAIL and not the DISP_E_EXCEPTION of an
// unknown name: the length is judged first.
TEST_F(Replacements, TakeNamesOfThirtyOneBytesAtMost) {
  EXPECT_EQ(Expand(table_, "%" + std::string(31, 'n') + "%").text, "31");
  EXPECT_EQ(Expand(table_, "%" + std::string(32, 'n') + "%").result, E_FAIL);
  EXPECT_EQ(Expand(table_, "%" + std::string(300, 'n') + "%").result, E_FAIL);
}

TEST_F(Replacements, GiveTheFirstOfTwoEntriesOfOneName) {
  const LPCOLESTR text = table_.TextFor("module");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text), u"C:\\Kelvaron.dll");
  // A name must match as a whole; a prefix of an entry's name is no match, nor is the empty name.
  EXPECT_EQ(table_.TextFor("Modul"), nullptr);
  EXPECT_EQ(table_.TextFor(""), nullptr);
}

TEST(ReplacementTable, StartsWithTenSlotsAndDoublesThem) {
  FailingTaskMemory memory;
  // Put in place before the table is made and taken away after the inner block destroys it, so
  // that every block the table takes is both counted and freed here.
  const ScopedServices inPlace(fakes::WithTaskMemory(memory));
  {
    ReplacementTable table;
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.Capacity(), 10);
    EXPECT_EQ(table.TextFor("x"), nullptr);
    for (int i = 0; i < 21; ++i) {
      const std::u16string name = u"n" + std::u16string(1, static_cast<char16_t>(u'a' + i));
      ASSERT_EQ(table.Insert(name.c_str(), u"t"), S_OK);
      // Here i is the number of entries before the insertion: at i = 10 the eleventh entry doubles
      // 10 slots to 20, and at i = 20 the twenty-first doubles them to 40.
      EXPECT_EQ(table.Capacity(), i < 10 ? 10 : (i < 20 ? 20 : 40));
    }
    EXPECT_EQ(table.Count(), 21);
    // The twenty-first name is "nu", asked for here in capitals.
    ASSERT_NE(table.TextFor("NU"), nullptr);
    EXPECT_EQ(table.Reset(), S_OK);
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.Capacity(), 40);
    EXPECT_EQ(table.TextFor("NU"), nullptr);
    EXPECT_EQ(memory.Outstanding(), 1) << "only the slots stay after Reset";
    // Leaves an entry for the destructor to free along with the slots; Reset has already freed the
    // earlier ones.
    ASSERT_EQ(table.Insert(u"again", u"t"), S_OK);
  }
  EXPECT_EQ(memory.Outstanding(), 0);
}

TEST(ReplacementTable, LeavesItselfAsItWasWhenAnInsertionFindsNoMemory) {
  FailingTaskMemory memory;
  const ScopedServices inPlace(fakes::WithTaskMemory(memory));
  ReplacementTable table;
  // Ten entries of one name fill the first ten slots, so that the next insertion has to grow the
  // array.
  for (int i = 0; i < 10; ++i) ASSERT_EQ(table.Insert(u"Full", u"first"), S_OK);
  // The eleventh: the entry, its two copies and the larger slot array.
  for (int failAt = 1; failAt <= 4; ++failAt) {
    SCOPED_TRACE(failAt);
    const int outstanding = memory.Outstanding();
    // The count of requests starts afresh, so failAt picks one of the requests of this insertion
    // alone.
    memory.requests = 0;
    memory.failAt = failAt;
    EXPECT_EQ(table.Insert(u"New", u"second"), E_OUTOFMEMORY);
    EXPECT_EQ(table.Count(), 10);
    EXPECT_EQ(table.Capacity(), 10);
    EXPECT_EQ(table.TextFor("New"), nullptr);
    EXPECT_EQ(std::u16string(table.TextFor("Full")), u"first");
    // Whatever the insertion had obtained before the failing request must have been given back.
    EXPECT_EQ(memory.Outstanding(), outstanding);
  }
  memory.failAt = 0;
  EXPECT_EQ(table.Insert(u"New", u"second"), S_OK);
  EXPECT_EQ(table.Capacity(), 20);
}

TEST(ReplacementTable, FindsALongNameAndMatchesNothingWhenItCannotConvertOne) {
  FailingTaskMemory memory;
  const ScopedServices inPlace(fakes::WithTaskMemory(memory));
  ReplacementTable table;
  // Longer than the 31 bytes allowed to a marker in a script; the table itself sets no such limit
  // here.
  const std::u16string longName(100, u'L');
  ASSERT_EQ(table.Insert(longName.c_str(), u"long"), S_OK);
  ASSERT_EQ(table.Insert(u"L", u"short"), S_OK);
  const std::string asked(100, 'l');
  ASSERT_NE(table.TextFor(asked.c_str()), nullptr);
  EXPECT_EQ(std::u16string(table.TextFor(asked.c_str())), u"long");
  const int kept = memory.Outstanding();
  // The long name's ANSI form needs memory of its own.
  memory.requests = 0;
  memory.failAt = 1;
  EXPECT_EQ(table.TextFor(asked.c_str()), nullptr);
  EXPECT_EQ(memory.Outstanding(), kept);
  memory.requests = 0;
  // failAt is still 1, so a first request for memory in this lookup would fail as well. The short
  // name, second in the table, is found all the same.
  EXPECT_EQ(std::u16string(table.TextFor("l")), u"short");
}

TEST(ExpandReplacements, StartsAtTwiceTheScriptAndDoublesUntilTheTextFits) {
  FailingTaskMemory memory;
  const ScopedServices inPlace(fakes::WithTaskMemory(memory));
  ReplacementTable table;
  const std::u16string longText(100, u'x');
  ASSERT_EQ(table.Insert(u"M", longText.c_str()), S_OK);
  // Drops the sizes of the table's own blocks, so that only those of the expansion are compared.
  memory.grantedSizes.clear();
  const Expansion got = Expand(table, "a%M%b");
  EXPECT_EQ(got.result, S_OK);
  EXPECT_EQ(got.text, "a" + std::string(100, 'x') + "b");
  // 10 bytes, then 20, 40, 80 and 160 for the 103 bytes and the NUL; the
  // replacement's converted text (101 bytes) between them.
  std::vector<SIZE_T> buffers;
  for (SIZE_T size : memory.grantedSizes) {
    // 101 is not among the doubled sizes, so leaving it out hides no buffer.
    if (size != 101) buffers.push_back(size);
  }
  EXPECT_EQ(buffers, (std::vector<SIZE_T>{10, 20, 40, 80, 160}));
  EXPECT_EQ(memory.Outstanding(), 4);  // the table's slots, entry and copies
}

TEST(ExpandReplacements, HandsOutNothingWhenMemoryFailsAnywhere) {
  FailingTaskMemory memory;
  const ScopedServices inPlace(fakes::WithTaskMemory(memory));
  ReplacementTable table;
  ASSERT_EQ(table.Insert(u"M", std::u16string(100, u'x').c_str()), S_OK);
  const int kept = memory.Outstanding();
  // Fails the first request, then the second and so on, until failAt lies past the last one and
  // the run succeeds. The bound of 50 ends the loop should that never happen.
  for (int failAt = 1;; ++failAt) {
    SCOPED_TRACE(failAt);
    memory.requests = 0;
    memory.failAt = failAt;
    const Expansion got = Expand(table, "a%M%b%M%");
    EXPECT_EQ(memory.Outstanding(), kept);
    if (got.result == S_OK) break;
    EXPECT_EQ(got.result, E_OUTOFMEMORY);
    ASSERT_LT(failAt, 50);
  }
}

}  // namespace
}  // namespace kelvaron::registration
