// On Linux every automation string is task memory of the runtime, whoever
// made it: the platform's services, the runtime's type libraries or the
// exported functions; so each frees the others'.
#include <gtest/gtest.h>

#include <string>

#include "platform/automation/runtime_services.h"
#include "platform/posix/runtime/strings/bstr_allocator.h"
#include "platform/services.h"

namespace kelvaron::platform {
namespace {

TEST(OneAllocator, FreesTheStringsOfEveryMaker) {
  AutomationStrings& services = *SystemServices().strings;
  BSTR from_services = services.SysAllocString(u"services");
  BSTR from_library = runtime::AllocateBstr(u"library");
  BSTR exported = SysAllocString(u"exported");
  ASSERT_NE(from_services, nullptr);
  ASSERT_NE(from_library, nullptr);
  ASSERT_NE(exported, nullptr);
  EXPECT_EQ(SysStringLen(from_services), 8u);
  EXPECT_EQ(services.SysStringLen(from_library), 7u);
  EXPECT_EQ(runtime::BstrLength(exported), 8u);
  SysFreeString(from_services);
  services.SysFreeString(from_library);
  runtime::FreeBstr(exported);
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
