// The ".tlb" file beside the module, tried whenever the module's own file
// gives no type library, whatever the reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "component_registration/type_library_registration.h"
#include "platform/automation/automation_results.h"
#include "platform/constants.h"

namespace kelvaron::component_registration {
namespace {

using namespace platform;

std::vector<std::u16string> asked;
HRESULT firstFailure = S_OK;

// Fails every load: the first with firstFailure, any later one as a file
// without a type library.
HRESULT FailingLoad(LPCOLESTR file, ITypeLib** library) {
  *library = nullptr;
  asked.emplace_back(file);
  return asked.size() == 1 ? firstFailure : TYPE_E_CANTLOADLIBRARY;
}

TEST(TypeLibraryFallBack, FollowsAnyFailureOfTheModulesOwnLoad) {
  for (HRESULT failure :
       {E_OUTOFMEMORY, TYPE_E_CANTLOADLIBRARY, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)}) {
    SCOPED_TRACE(failure);
    asked.clear();
    firstFailure = failure;
    BSTR path = nullptr;
    ITypeLib* library = nullptr;
    EXPECT_EQ(LoadTypeLibraryFile(&FailingLoad, &path, &library), TYPE_E_CANTLOADLIBRARY);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[1].ends_with(u".tlb"));
    EXPECT_EQ(asked[1].substr(0, asked[1].rfind(u'.')), asked[0].substr(0, asked[0].rfind(u'.')));
    EXPECT_EQ(path, nullptr);
    EXPECT_EQ(library, nullptr);
  }
}

}  // namespace
}  // namespace kelvaron::component_registration
