// On Linux every automation string is task memory of the runtime, whoever
// made it: the platform's services, the runtime's type libraries or the
// exported functions; so each frees the others'.
#include <gtest/gtest.h>

#include <string>

#include "platform/automation/runtime_services.h"
#include "platform/constants.h"
#include "platform/services.h"

namespace kelvaron::platform {
namespace {

TEST(OneAllocator, FreesTheStringsOfEveryMaker) {
  AutomationStrings& services = *SystemServices().strings;
  BSTR fromServices = services.SysAllocString(u"services");
  // A string that the runtime makes inside: a number converted to text.
  VARIANT number;
  VariantInit(&number);
  number.vt = VT_I4;
  number.lVal = 1234567;
  VARIANT text;
  VariantInit(&text);
  ASSERT_EQ(VariantChangeType(&text, &number, 0, VT_BSTR), S_OK);
  BSTR fromLibrary = text.bstrVal;
  BSTR exported = SysAllocString(u"exported");
  ASSERT_NE(fromServices, nullptr);
  ASSERT_NE(fromLibrary, nullptr);
  ASSERT_NE(exported, nullptr);
  EXPECT_EQ(SysStringLen(fromServices), 8u);
  EXPECT_EQ(services.SysStringLen(fromLibrary), 7u);
  EXPECT_EQ(SysStringLen(exported), 8u);
  SysFreeString(fromServices);
  services.SysFreeString(fromLibrary);
  SysFreeString(exported);
}

TEST(OneAllocator, MakesEachStringOneBlockOfTaskMemory) {
  BSTR text = SysAllocString(u"block");
  ASSERT_NE(text, nullptr);
  // The block starts at the length before the units.
  void* block = reinterpret_cast<char*>(text) - sizeof(std::uint32_t);
  block = CoTaskMemRealloc(block, 64);
  ASSERT_NE(block, nullptr);
  text = reinterpret_cast<BSTR>(static_cast<char*>(block) + sizeof(std::uint32_t));
  EXPECT_EQ(std::u16string(text, SysStringLen(text)), u"block");
  SysFreeString(text);
}

// The runtime clears the units that it was not given.
TEST(OneAllocator, ClearsUnitsNotGiven) {
  BSTR unwritten = SysAllocStringLen(nullptr, 4);
  ASSERT_NE(unwritten, nullptr);
  EXPECT_EQ(std::u16string(unwritten, 5), std::u16string(5, u'\0'));
  SysFreeString(unwritten);
}

}  // namespace
}  // namespace kelvaron::platform
