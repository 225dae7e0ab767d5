// Our C client (idl_client.c), built against the header that widl writes
// from the interface description, in process and through the system's
// surrogate. Each of the ten methods is called through the slot that the
// header gives it and by name; for every record and for the index after
// the last, the two ways must give the same, and each method what it
// stands for: the count of the records, this program's own id at the
// record that bears its name, and a failure at the index with no record.
// A method table of the component whose order differs from the
// description's answers at some slot with another method's result.
#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/fakes/programs_methods.h"
#include "tests/out_of_process_win32/idl_client.h"
#include "tests/out_of_process_win32/surrogates.h"
#include "tests/support_win32/program_listing.h"

namespace kelvaron::clients {
namespace {

using test_tables::kProgramsMethods;
using test_tables::ParameterKind;

constexpr LONG kRoom = 256;
constexpr wchar_t kNoSuchProgram[] = L"kelvaron-no-such-program.exe";

// The C client's view of the table.
struct Methods {
  std::wstring names[kKelvaronMethods];
  KelvaronMethod methods[kKelvaronMethods];
  Methods() {
    for (int m = 0; m < kKelvaronMethods; ++m) {
      const test_tables::ProgramsMethod& method = kProgramsMethods[m];
      const std::string name = method.name;
      names[m].assign(name.begin(), name.end());
      int longs = 0;
      bool text = false;
      for (int p = 0; p < method.parameterCount; ++p) {
        longs += method.parameters[p].kind == ParameterKind::kLong ? 1 : 0;
        text = text || method.parameters[p].kind == ParameterKind::kString;
      }
      methods[m] = {names[m].c_str(), text         ? kText
                                      : longs == 2 ? kIndexAndUnit
                                      : longs == 1 ? kIndex
                                                   : kNoArguments};
    }
  }
};

std::string OwnName() {
  char path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string name(path, length);
  return name.substr(name.find_last_of("\\/") + 1);
}

void ExpectSame(const KelvaronAnswer& early, const KelvaronAnswer& late) {
  EXPECT_EQ(early.result, late.result);
  EXPECT_EQ(early.number, late.number);
  EXPECT_EQ(early.figure, late.figure);
  EXPECT_STREQ(early.text, late.text);
}

class IdlClientTest : public ::testing::TestWithParam<DWORD> {
 protected:
  void SetUp() override { initialized_ = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  void TearDown() override {
    if (initialized_ >= 0) ::CoUninitialize();
    EXPECT_TRUE(ender_.EndAll()) << "a surrogate of this test could not be ended";
  }
  HRESULT initialized_ = E_FAIL;
  SurrogateEnder ender_;
};

TEST_P(IdlClientTest, EachSlotGivesWhatItsNameGives) {
  const Methods table;
  std::vector<KelvaronAnswers> answers(static_cast<size_t>(kRoom + 1) * kKelvaronMethods);
  LONG records = 0;
  const std::vector<SnapshotEntry> before = TakeSnapshot();
  const HRESULT called = CallEveryMethodBothWays(GetParam(), table.methods, kNoSuchProgram,
                                                 kRoom + 1, &records, answers.data());
  ender_.Add(NewSurrogates(before, TakeSnapshot()));
  ASSERT_EQ(called, S_OK);
  ASSERT_GT(records, 0);
  ASSERT_LE(records, kRoom);

  const std::string own = OwnName();
  int ownRecords = 0;
  for (LONG index = 0; index <= records; ++index) {
    const bool record = index < records;
    for (int m = 0; m < kKelvaronMethods; ++m) {
      const test_tables::ProgramsMethod& method = kProgramsMethods[m];
      SCOPED_TRACE(testing::Message() << method.name << " index " << index);
      const KelvaronAnswers& answer = answers[index * kKelvaronMethods + m];
      ExpectSame(answer.early, answer.late);
      EXPECT_EQ(answer.late.member, method.memberId);
      const bool indexed =
          method.parameterCount > 0 && method.parameters[0].kind == ParameterKind::kLong;
      // No program bears the name that TerminateProgram is given.
      const HRESULT expected = method.memberId == 6 || (indexed && !record) ? E_FAIL : S_OK;
      EXPECT_EQ(answer.early.result, expected);
    }
    const KelvaronAnswers* at = &answers[static_cast<std::size_t>(index) * kKelvaronMethods];
    // Every index is given the same count; a record its name.
    EXPECT_EQ(at[0].early.number, records);
    if (!record) continue;
    EXPECT_NE(at[3].early.text[0], '\0') << index;
    if (lstrcmpiA(at[3].early.text, own.c_str()) == 0) {
      ++ownRecords;
      EXPECT_EQ(static_cast<DWORD>(at[7].early.number), ::GetCurrentProcessId());
    }
  }
  EXPECT_EQ(ownRecords, 1) << own;
}

INSTANTIATE_TEST_SUITE_P(InProcessAndThroughTheSurrogate, IdlClientTest,
                         ::testing::Values(static_cast<DWORD>(CLSCTX_INPROC_SERVER),
                                           static_cast<DWORD>(CLSCTX_LOCAL_SERVER)),
                         [](const auto& info) {
                           return std::string(info.param == CLSCTX_INPROC_SERVER ? "InProcess"
                                                                                 : "Surrogate");
                         });

}  // namespace
}  // namespace kelvaron::clients
