/*
 * Looks script words up in small constant tables, comparing from the first row on without regard
 * to case. Each lookup has its own answer for no match: a null key, VT_EMPTY or false. Whole words
 * are compared, so HKLM2 names no root key.
 */
#include "registration/script_vocabulary.h"

#include "platform/ansi_text.h"
#include "platform/constants.h"

namespace kelvaron::registration {

using namespace platform;

namespace {

struct RootKeyName {
  const char* name;
  // Kept as a number because a cast to a handle is no constant expression; RootKeyNamed makes the
  // HKEY on a match. As a 32-bit LONG, 0x80000002 is -2147483646.
  LONG key;
};

// The first match wins, in this order: the short names, then the long ones.
constexpr RootKeyName RootKeyTable[] = {
    {"HKCR", static_cast<LONG>(0x80000000u)},
    {"HKCU", static_cast<LONG>(0x80000001u)},
    {"HKLM", static_cast<LONG>(0x80000002u)},
    {"HKU", static_cast<LONG>(0x80000003u)},
    {"HKPD", static_cast<LONG>(0x80000004u)},
    {"HKDD", static_cast<LONG>(0x80000006u)},
    {"HKCC", static_cast<LONG>(0x80000005u)},
    {"HKEY_CLASSES_ROOT", static_cast<LONG>(0x80000000u)},
    {"HKEY_CURRENT_USER", static_cast<LONG>(0x80000001u)},
    {"HKEY_LOCAL_MACHINE", static_cast<LONG>(0x80000002u)},
    {"HKEY_USERS", static_cast<LONG>(0x80000003u)},
    {"HKEY_PERFORMANCE_DATA", static_cast<LONG>(0x80000004u)},
    {"HKEY_DYN_DATA", static_cast<LONG>(0x80000006u)},
    {"HKEY_CURRENT_CONFIG", static_cast<LONG>(0x80000005u)},
};

struct ValueKind {
  const char* letter;
  VARTYPE type;
};

constexpr ValueKind ValueKindTable[] = {
    {"S", VT_BSTR},
    {"D", VT_UI4},
    {"B", VT_UI1},
};

constexpr const char* NeverDeletedKeys[] = {"CLSID", "TYPELIB"};

}  // namespace

HKEY RootKeyNamed(LPCSTR name) {
  for (const RootKeyName& root : RootKeyTable) {
    if (lstrcmpiA(name, root.name) == 0) return RegistryRootKey(root.key);
  }
  return nullptr;
}

// "d" gives VT_UI4, while "dw" runs through the table and gives VT_EMPTY.
VARTYPE ValueKindNamed(LPCSTR letter) {
  for (const ValueKind& kind : ValueKindTable) {
    if (lstrcmpiA(letter, kind.letter) == 0) return kind.type;
  }
  return VT_EMPTY;
}

bool IsKeyword(LPCSTR token, LPCSTR keyword) { return lstrcmpiA(token, keyword) == 0; }

// Only the name itself counts: "clsid" matches, "CLSID2" does not.
bool IsNeverDeleted(LPCSTR keyName) {
  for (const char* name : NeverDeletedKeys) {
    if (lstrcmpiA(keyName, name) == 0) return true;
  }
  return false;
}

}  // namespace kelvaron::registration
