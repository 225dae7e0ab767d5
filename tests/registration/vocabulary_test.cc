// The words of the language: root keys in their order, kinds of value,
// keywords and the keys that are never removed.
#include <gtest/gtest.h>

#include "platform/constants.h"
#include "registration/script_vocabulary.h"

namespace kelvaron::registration {
namespace {

using namespace platform;

// A null key means the name is unknown, and the lookup trims nothing: "HKCR" gives
// HKEY_CLASSES_ROOT, while "HKCR " with its trailing blank gives null, as does the empty name. A
// script token such as "{" must come out as null too.
TEST(RootKeyTable, NamesEachPredefinedKeyShortAndLongWithoutRegardToCase) {
  const struct {
    const char* name;
    HKEY key;
  } cases[] = {
      {"HKCR", HKEY_CLASSES_ROOT},
      {"hkcr", HKEY_CLASSES_ROOT},
      {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
      {"HKCU", HKEY_CURRENT_USER},
      {"Hkey_Current_User", HKEY_CURRENT_USER},
      {"HKLM", HKEY_LOCAL_MACHINE},
      {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
      {"HKU", HKEY_USERS},
      {"HKEY_USERS", HKEY_USERS},
      {"HKPD", HKEY_PERFORMANCE_DATA},
      {"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA},
      {"HKDD", RegistryRootKey(static_cast<LONG>(0x80000006u))},
      {"HKEY_DYN_DATA", RegistryRootKey(static_cast<LONG>(0x80000006u))},
      {"HKCC", RegistryRootKey(static_cast<LONG>(0x80000005u))},
      {"HKEY_CURRENT_CONFIG", RegistryRootKey(static_cast<LONG>(0x80000005u))},
      {"HKXX", nullptr},
      {"HKCR ", nullptr},
      {"", nullptr},
      {"{", nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RootKeyNamed(c.name), c.key) << c.name;
  }
}

// VT_EMPTY is the answer for a word that names no kind. The whole word has to match, so "SZ" and
// "s " are refused although their first letter alone would be taken.
TEST(ValueKindTable, TakesTheThreeLettersInEitherCase) {
  EXPECT_EQ(ValueKindNamed("S"), VT_BSTR);
  EXPECT_EQ(ValueKindNamed("s"), VT_BSTR);
  EXPECT_EQ(ValueKindNamed("D"), VT_UI4);
  EXPECT_EQ(ValueKindNamed("d"), VT_UI4);
  EXPECT_EQ(ValueKindNamed("B"), VT_UI1);
  EXPECT_EQ(ValueKindNamed("b"), VT_UI1);
  for (const char* other : {"", "x", "SZ", "s ", "DWORD"}) {
    EXPECT_EQ(ValueKindNamed(other), VT_EMPTY) << other;
  }
}

// "Value" runs on past the keyword and "Va" stops short of it, so a comparison by prefix in either
// direction would fail here. "CLSID2" does the same for the names that are never deleted.
TEST(Keywords, MatchTheWholeTokenWithoutRegardToCase) {
  EXPECT_TRUE(IsKeyword("forceremove", kForceRemove));
  EXPECT_TRUE(IsKeyword("DELETE", kDelete));
  EXPECT_TRUE(IsKeyword("noRemove", kNoRemove));
  EXPECT_TRUE(IsKeyword("val", kVal));
  EXPECT_FALSE(IsKeyword("Value", kVal));
  EXPECT_FALSE(IsKeyword("Va", kVal));
  EXPECT_TRUE(IsNeverDeleted("clsid"));
  EXPECT_TRUE(IsNeverDeleted("TypeLib"));
  EXPECT_FALSE(IsNeverDeleted("CLSID2"));
  EXPECT_FALSE(IsNeverDeleted("Interface"));
}

}  // namespace
}  // namespace kelvaron::registration
