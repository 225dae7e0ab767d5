#include "tests/invoke_posix/invoke_harness.h"

#include <cstring>

#include "platform/automation/runtime_services.h"
#include "platform/posix/runtime/runtime_entry_points.h"
#include "tests/cases/test_ids.h"
#include "tests/invoke_posix/programs_double.h"
#include "tests/support_posix/compiled_type_libraries.h"

namespace kelvaron::invoke_test {
namespace {

using platform::S_OK;

constexpr platform::IID kIProgramsId = test_ids::ProgramsInterfaceId<platform::IID>();

// Not zero, so that an Invoke that merely clears the EXCEPINFO is noticed as well.
constexpr unsigned char kPattern = 0xAB;

void Release(platform::IUnknown* object) {
  if (object != nullptr) object->Release();
}

}  // namespace

std::string FormName(const ::testing::TestParamInfo<Form>& info) {
  return info.param == Form::kDispatch ? "DispatchForm" : "InterfaceForm";
}

ProgramsTypes::ProgramsTypes() {
  const std::string path = test_support::KelvaronTypeLibraryPath();
  if (runtime::KelvaronRuntimeLoadTypeLibFromFile(path.c_str(), &library_) != S_OK) {
    ADD_FAILURE() << "cannot load " << path;
    return;
  }
  EXPECT_EQ(library_->GetTypeInfoOfGuid(kIProgramsId, &dispatch_), S_OK);
  if (dispatch_ == nullptr) return;
  platform::HREFTYPE href = 0;
  EXPECT_EQ(dispatch_->GetRefTypeOfImplType(static_cast<UINT>(-1), &href), S_OK);
  EXPECT_EQ(dispatch_->GetRefTypeInfo(href, &interface_), S_OK);
  if (interface_ == nullptr) return;
  EXPECT_EQ(interface_->GetRefTypeOfImplType(0, &href), S_OK);
  EXPECT_EQ(interface_->GetRefTypeInfo(href, &base_), S_OK);
}

ProgramsTypes::~ProgramsTypes() {
  Release(base_);
  Release(interface_);
  Release(dispatch_);
  Release(library_);
}

Outcome Call(ITypeInfo* type, MEMBERID memid, WORD flags, CallArguments& args,
             const CallOptions& options) {
  // Lives on the stack for this one call; its AddRef and Release do not count or delete.
  ProgramsDouble object;
  object.nextResult = options.methodResult;
  object.writesOut = options.writesOut;
  platform::VARIANT result{};
  platform::EXCEPINFO exception;
  std::memset(&exception, kPattern, sizeof(exception));
  Outcome outcome;
  outcome.hr =
      type->Invoke(&object, memid, flags, args.Params(), options.withResult ? &result : nullptr,
                   &exception, options.withArgErr ? &outcome.argErr : nullptr);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&exception);
  for (std::size_t i = 0; i < sizeof(exception); ++i) {
    if (bytes[i] != kPattern) {
      ADD_FAILURE() << "Invoke wrote the EXCEPINFO at byte " << i;
      break;
    }
  }
  // When no result was asked for, the variant is still VT_EMPTY and gives "empty". Describe also
  // frees a returned string, so the variant must not be read for its string afterwards.
  outcome.result = Describe(&result);
  outcome.calls = object.calls;
  return outcome;
}

std::string Describe(platform::VARIANT* result) {
  switch (result->vt) {
    case platform::VT_EMPTY:
      return "empty";
    case platform::VT_I4:
      return "I4 " + std::to_string(result->lVal);
    case platform::VT_BSTR: {
      std::string text =
          result->bstrVal == nullptr ? "null" : "\"" + Narrow(result->bstrVal) + "\"";
      platform::SysFreeString(result->bstrVal);
      // With the string freed, the type is reset so that a second Describe gives "empty" and does
      // not free it again.
      result->vt = platform::VT_EMPTY;
      return "BSTR " + text;
    }
    default:
      return "vt " + std::to_string(result->vt);
  }
}

}  // namespace kelvaron::invoke_test
