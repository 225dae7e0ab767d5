// What the Invoke tests share: the two forms of IPrograms as the runtime
// reads them from the project's type library, and one late-bound call on a
// fresh test object, with all that came of it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/automation.h"
#include "platform/constants.h"
#include "tests/invoke_posix/call_arguments.h"

namespace kelvaron::invoke_test {

using platform::HRESULT;
using platform::ITypeInfo;
using platform::MEMBERID;
using platform::UINT;
using platform::WORD;

// The dispatch form is what the library gives for IPrograms' GUID; the
// interface form is reached from it through index -1.
enum class Form { kDispatch, kInterface };

// For the names of parameterized tests.
std::string FormName(const ::testing::TestParamInfo<Form>& info);

// The library and the forms of IPrograms, held for one test.
class ProgramsTypes {
 public:
  ProgramsTypes();
  ProgramsTypes(const ProgramsTypes&) = delete;
  ProgramsTypes& operator=(const ProgramsTypes&) = delete;
  ~ProgramsTypes();

  ITypeInfo* Form(Form form) const { return form == Form::kDispatch ? dispatch_ : interface_; }
  // IDispatch, which the interface form derives from.
  ITypeInfo* Base() const { return base_; }

 private:
  platform::ITypeLib* library_ = nullptr;
  ITypeInfo* dispatch_ = nullptr;
  ITypeInfo* interface_ = nullptr;
  ITypeInfo* base_ = nullptr;
};

struct CallOptions {
  // What every method of the test object returns.
  HRESULT methodResult = platform::S_OK;
  // When false, the methods leave their out parameters alone.
  bool writesOut = true;
  bool withResult = true;
  bool withArgErr = true;
};

// What *puArgErr holds when Invoke did not write it.
inline constexpr UINT kUntouched = 0xDEADBEEF;

struct Outcome {
  HRESULT hr = platform::S_OK;
  UINT argErr = kUntouched;
  // The result variant as Describe gives it.
  std::string result;
  std::vector<std::string> calls;
};

// Calls memid of a new test object through type->Invoke with args; the
// EXCEPINFO given is filled with a pattern first and must come back as it
// went.
Outcome Call(ITypeInfo* type, MEMBERID memid, WORD flags, CallArguments& args,
             const CallOptions& options = {});

// "empty", "I4 42", "BSTR \"program5\"", "BSTR null" or "vt N", and frees
// the string that result holds.
std::string Describe(platform::VARIANT* result);

}  // namespace kelvaron::invoke_test
