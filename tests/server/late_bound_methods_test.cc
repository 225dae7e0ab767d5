// Each of IPrograms2's ten methods called late-bound by name on a Programs
// object, with the type library that the built module carries: the type
// information calls the method at its offset in the object's method table,
// so a C++ declaration whose order differs from the interface description's
// answers with another method's figure. Every method's answer differs from
// every other's here: two records, the first (index 0) with 4242 as its id, 196608
// bytes in use of 524288 (19200 and 51200 in hundredths of a kilobyte).
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/automation/automation.h"
#include "platform/automation/runtime_services.h"
#include "platform/services.h"
#include "tests/fakes/programs_methods.h"
#include "tests/server/server_fixture.h"

namespace kelvaron::server_tests {
namespace {

using test_tables::kProgramsMethods;
using test_tables::ParameterKind;

constexpr IID kNoInterface = {};
constexpr LONG kHundredthsOfKilobytes = 1;

// What each method gives for the first record; a method without a value
// gives VT_EMPTY. questions: the warnings that the call showed.
struct Answer {
  const char* method;
  VARTYPE type;
  double number;
  const char* text;
  size_t questions;
};

const Answer kAnswers[] = {
    {"GetNumberOfItems", VT_I4, 2, nullptr, 0},
    {"GetItemKelvaron", VT_I4, 19200, nullptr, 0},
    {"Refresh", VT_EMPTY, 0, nullptr, 0},
    {"GetName", VT_BSTR, 0, "alpha.exe", 0},
    {"GetItemMemAvail", VT_I4, 51200, nullptr, 0},
    {"TerminateProgram", VT_EMPTY, 0, nullptr, 1},
    {"SetInteraction", VT_EMPTY, 0, nullptr, 0},
    {"GetItemProcessId", VT_I4, 4242, nullptr, 0},
    {"GetItemUsedBytes", VT_R8, 196608, nullptr, 0},
    {"GetItemTotalBytes", VT_R8, 524288, nullptr, 0},
};

std::u16string Wide(const char* text) { return std::u16string(text, text + std::strlen(text)); }

// The module holds the type library; the frame is attached with its handle,
// so that where the library is not registered it is read from that file.
class LateBoundMethodsTest : public ServerTest {
 protected:
  void SetUp() override {
    module_ = platform::Modules().LoadLibraryA(KELVARON_MODULE_PATH);
    ASSERT_NE(module_, nullptr) << KELVARON_MODULE_PATH;
    Module().Initialize(FrameClassTable(), module_);
    // The list holds the last process of the snapshot first.
    world_.processes.processes = {
        {77, "beta.exe", {}},
        {4242, "alpha.exe", {{1, {{0x30000, LF32_FIXED}, {0x50000, LF32_FREE}}}}}};
  }
  void TearDown() override {
    ServerTest::TearDown();
    if (module_ != nullptr) (void)platform::Modules().FreeLibrary(module_);
  }

  HMODULE module_ = nullptr;
  // The names are the system's strings: the platform's Invoke takes over
  // the string that the method gives.
  ScopedServices systemStrings_{Services{nullptr, nullptr, SystemServices().strings, nullptr,
                                         nullptr, nullptr, nullptr, nullptr}};
};

TEST_F(LateBoundMethodsTest, EachMethodByNameGivesItsOwnFigure) {
  IClassFactory* factory = Factory();
  void* object = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, &object), S_OK);
  factory->Release();
  auto* programs = static_cast<IDispatch*>(object);
  DISPPARAMS none{};
  ASSERT_EQ(programs->Invoke(3, kNoInterface, 0, kDispatchMethod, &none, nullptr, nullptr, nullptr),
            S_OK);

  ASSERT_EQ(std::size(kAnswers), std::size(kProgramsMethods));
  for (size_t m = 0; m < std::size(kProgramsMethods); ++m) {
    const test_tables::ProgramsMethod& method = kProgramsMethods[m];
    const Answer& answer = kAnswers[m];
    SCOPED_TRACE(method.name);
    ASSERT_STREQ(answer.method, method.name);
    const std::u16string name = Wide(method.name);
    LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
    DISPID member = 0;
    ASSERT_EQ(programs->GetIDsOfNames(kNoInterface, names, 1, 0, &member), S_OK);
    EXPECT_EQ(member, method.memberId);

    // The in arguments, last first as Invoke takes them: the record 0, the
    // unit, the first record's name.
    fakes::TestBstr text(u"alpha.exe");
    std::vector<VARIANT> arguments;
    for (int p = method.parameterCount - 1; p >= 0; --p) {
      const test_tables::MethodParameter& parameter = method.parameters[p];
      if (test_tables::IsOut(parameter.kind)) continue;
      VARIANT argument;
      VariantInit(&argument);
      if (parameter.kind == ParameterKind::kString) {
        argument.vt = VT_BSTR;
        argument.bstrVal = text.Get();
      } else {
        argument.vt = VT_I4;
        argument.lVal = std::string(parameter.name) == "Flags" ? kHundredthsOfKilobytes : 0;
      }
      arguments.push_back(argument);
    }
    DISPPARAMS parameters{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
    VARIANT result;
    VariantInit(&result);
    const size_t shown = world_.questions.shown.size();
    ASSERT_EQ(programs->Invoke(member, kNoInterface, 0, kDispatchMethod, &parameters, &result,
                               nullptr, nullptr),
              S_OK);
    EXPECT_EQ(world_.questions.shown.size() - shown, answer.questions);
    ASSERT_EQ(result.vt, answer.type);
    if (result.vt == VT_I4) {
      EXPECT_EQ(result.lVal, answer.number);
    }
    if (result.vt == VT_R8) {
      EXPECT_EQ(result.dblVal, answer.number);
    }
    if (result.vt == VT_BSTR) {
      EXPECT_EQ(fakes::Utf8(result.bstrVal, SysStringLen(result.bstrVal)), answer.text);
    }
    EXPECT_EQ(VariantClear(&result), S_OK);
  }
  EXPECT_EQ(programs->Release(), 0u);
}

}  // namespace
}  // namespace kelvaron::server_tests
