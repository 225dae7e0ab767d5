// A module copied over an earlier release without registering again: the
// registry holds the rows of type library 1.0 only, which name the module's
// file (now this release's) or the earlier release's library. The list and
// every late-bound call still work, by name and by member id, since the
// component reads its own file where version 1.1 is not registered; a
// component that asked for 1.0 would be given the earlier library, which
// has no IPrograms2. Registering again puts 1.1 in place of 1.0.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "contract/programs_contract.h"
#include "platform/automation/automation.h"
#include "platform/automation/component_runtime.h"
#include "platform/automation/runtime_services.h"
#include "platform/constants.h"
#include "tests/fakes/programs_methods.h"
#include "tests/support_posix/command_run.h"

namespace kelvaron::live {
namespace {

using namespace kelvaron::platform;
using test_tables::kProgramsMethods;
using test_tables::ParameterKind;

constexpr char kLibraryKey[] = "HKEY_CLASSES_ROOT\\TypeLib\\{3F6B2A10-7C41-4E9D-A5B2-6D18C0E4F7A3}";

test_support::CommandOutcome Kelvaron(const std::string& arguments) {
  return test_support::RunCommand(KELVARON_TOOL_PATH " " + arguments + " 2>&1");
}

// The rows that a 1.0 registration leaves, naming file, in place of 1.1's.
std::string EarlierRows(const std::string& file) {
  const std::string key = kLibraryKey;
  const std::string folder = file.substr(0, file.rfind('/') + 1);
  return "Windows Registry Editor Version 5.00\n\n[-" + key + "\\1.1]\n\n[" + key +
         "\\1.0]\n@=\"KELVARONLib\"\n\n[" + key + "\\1.0\\FLAGS]\n@=\"0\"\n\n[" + key +
         "\\1.0\\HELPDIR]\n@=\"" + folder + "\"\n\n[" + key + "\\1.0\\0\\win32]\n@=\"" + file +
         "\"\n\n";
}

// What a late-bound call of method gave for the record 0.
struct Called {
  HRESULT result;
  VARIANT value;
};

// Calls method on programs by its member id, with the record 0, the unit
// bytes and a name that no program bears.
Called CallById(IDispatch* programs, const test_tables::ProgramsMethod& method) {
  BSTR text = SysAllocString(u"kelvaron-no-such-program");
  std::vector<VARIANT> arguments;
  for (int p = method.parameterCount - 1; p >= 0; --p) {
    if (test_tables::IsOut(method.parameters[p].kind)) continue;
    VARIANT argument;
    VariantInit(&argument);
    if (method.parameters[p].kind == ParameterKind::kString) {
      argument.vt = VT_BSTR;
      argument.bstrVal = text;
    } else {
      argument.vt = VT_I4;
      argument.lVal = 0;
    }
    arguments.push_back(argument);
  }
  DISPPARAMS parameters{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
  Called called{};
  VariantInit(&called.value);
  constexpr IID kNoInterface = {};
  called.result = programs->Invoke(method.memberId, kNoInterface, 0, kDispatchMethod, &parameters,
                                   &called.value, nullptr, nullptr);
  SysFreeString(text);
  return called;
}

VARTYPE ValueType(const test_tables::ProgramsMethod& method) {
  if (method.parameterCount == 0) return VT_EMPTY;
  switch (method.parameters[method.parameterCount - 1].kind) {
    case ParameterKind::kLongOut:
      return VT_I4;
    case ParameterKind::kStringOut:
      return VT_BSTR;
    case ParameterKind::kDoubleOut:
      return VT_R8;
    default:
      return VT_EMPTY;
  }
}

// Every method by name (its member id) and by member id, in this process.
void CallEveryMethod() {
  ASSERT_EQ(CoInitialize(), S_OK);
  void* object = nullptr;
  ASSERT_EQ(CoCreateInstance(contract::CLSID_Programs, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                             &object),
            S_OK);
  auto* programs = static_cast<IDispatch*>(object);
  // The list first, for the queries of the record 0.
  const test_tables::ProgramsMethod& refresh = kProgramsMethods[2];
  EXPECT_EQ(CallById(programs, refresh).result, S_OK);
  double figures[2] = {-1, -1};
  for (const test_tables::ProgramsMethod& method : kProgramsMethods) {
    SCOPED_TRACE(method.name);
    const std::u16string name(method.name, method.name + std::string(method.name).size());
    LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
    DISPID id = 0;
    constexpr IID kNoInterface = {};
    EXPECT_EQ(programs->GetIDsOfNames(kNoInterface, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, method.memberId);
    Called called = CallById(programs, method);
    // TerminateProgram's own answer for a name that no program bears.
    EXPECT_EQ(called.result, method.memberId == 6 ? E_FAIL : S_OK);
    EXPECT_EQ(called.value.vt, ValueType(method));
    if (called.value.vt == VT_R8) figures[method.memberId - 9] = called.value.dblVal;
    (void)VariantClear(&called.value);
  }
  // Used and total of a running program: both read, the first no greater.
  EXPECT_GE(figures[0], 0);
  EXPECT_LE(figures[0], figures[1]);
  programs->Release();
  CoFreeUnusedLibraries();
  CoUninitialize();
}

TEST(UpgradeInPlace, OnlyTheEarlierVersionRegisteredEveryCallStillWorks) {
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"the module's own file", KELVARON_MODULE_PATH},
      {"the earlier release's library", KELVARON_EARLIER_TLB},
  };
  const std::string rows = "/tmp/kelvaron-earlier-rows-" + std::to_string(::getpid()) + ".reg";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Kelvaron("register").status, 0);
    {
      std::ofstream out(rows);
      out << EarlierRows(c.file);
    }
    const test_support::CommandOutcome imported = Kelvaron("registry import " + rows);
    ASSERT_EQ(imported.status, 0) << imported.output;
    const test_support::CommandOutcome exported =
        Kelvaron(std::string("registry export '") + kLibraryKey + "'");
    EXPECT_NE(exported.output.find("\\1.0\\0\\win32]"), std::string::npos) << exported.output;
    EXPECT_EQ(exported.output.find("\\1.1"), std::string::npos) << exported.output;

    const test_support::CommandOutcome listed = Kelvaron("list");
    EXPECT_EQ(listed.status, 0) << listed.output;
    EXPECT_NE(listed.output.find(" kelvaron "), std::string::npos) << listed.output;
    CallEveryMethod();
  }
  std::remove(rows.c_str());

  // Registering again replaces the 1.0 rows with 1.1.
  ASSERT_EQ(Kelvaron("register").status, 0);
  const test_support::CommandOutcome exported =
      Kelvaron(std::string("registry export '") + kLibraryKey + "'");
  EXPECT_NE(exported.output.find("\\1.1\\0\\win32]"), std::string::npos) << exported.output;
  EXPECT_EQ(exported.output.find("\\1.0"), std::string::npos) << exported.output;
}

}  // namespace
}  // namespace kelvaron::live
