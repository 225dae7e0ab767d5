// A caller that asks for version 1.0 of the type library, as one built
// against the earlier release does, once the registry holds 1.1 beside what
// is left of 1.0: the system gives it 1.1, whose IPrograms is the same.
// tests/scripts/earlier_library_version.sh writes the 1.0 rows and runs this
// program from each tree.
#include <gtest/gtest.h>
#include <oaidl.h>
#include <objbase.h>
#include <windows.h>

#include "contract/programs_contract.h"

namespace kelvaron::clients {
namespace {

TEST(EarlierLibraryVersion, AskingForVersion10GivesVersion11) {
  ::ITypeLib* library = nullptr;
  const auto& id = *reinterpret_cast<const ::GUID*>(&contract::LIBID_KELVARONLib);
  ASSERT_EQ(::LoadRegTypeLib(id, 1, 0, LOCALE_NEUTRAL, &library), S_OK);
  ::TLIBATTR* attributes = nullptr;
  ASSERT_EQ(library->GetLibAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->wMajorVerNum, 1);
  EXPECT_EQ(attributes->wMinorVerNum, 1);
  EXPECT_EQ(attributes->syskind, sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32);
  library->ReleaseTLibAttr(attributes);
  ::ITypeInfo* info = nullptr;
  EXPECT_EQ(library->GetTypeInfoOfGuid(*reinterpret_cast<const ::GUID*>(&contract::IID_IPrograms2),
                                       &info),
            S_OK);
  if (info != nullptr) info->Release();
  library->Release();
}

}  // namespace
}  // namespace kelvaron::clients
