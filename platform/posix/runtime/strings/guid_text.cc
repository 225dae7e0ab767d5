// GUIDs as text in the Linux runtime: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}",
// hexadecimal digits of either case when read, upper case when written.
// There is no registry of ProgIDs here, so no other text is a CLSID.
#include <iterator>

#include "platform/automation/runtime_services.h"
#include "platform/constants.h"

namespace kelvaron::platform {
namespace {

// The text's units, NUL included.
constexpr int kGuidTextUnits = 39;
// Where the groups of digits lie in the text, and how many digits each has:
// Data1, Data2, Data3, then the eight bytes of Data4.
struct Group {
  int at;
  int digits;
};
constexpr Group kGroups[] = {{1, 8},  {10, 4}, {15, 4}, {20, 2}, {22, 2}, {25, 2},
                             {27, 2}, {29, 2}, {31, 2}, {33, 2}, {35, 2}};
constexpr int kDashes[] = {9, 14, 19, 24};

int HexValue(OLECHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

bool ReadGroup(LPCOLESTR text, Group group, DWORD* value) {
  *value = 0;
  for (int i = 0; i < group.digits; ++i) {
    const int digit = HexValue(text[group.at + i]);
    if (digit < 0) return false;
    *value = *value << 4 | static_cast<DWORD>(digit);
  }
  return true;
}

bool ReadGuid(LPCOLESTR text, GUID* guid) {
  // Each unit is looked at only while none before it was a NUL.
  for (int i = 0; i < kGuidTextUnits - 1; ++i) {
    if (text[i] == u'\0') return false;
  }
  if (text[0] != u'{' || text[37] != u'}' || text[38] != u'\0') return false;
  for (int dash : kDashes) {
    if (text[dash] != u'-') return false;
  }
  DWORD values[std::size(kGroups)];
  for (std::size_t i = 0; i < std::size(kGroups); ++i) {
    if (!ReadGroup(text, kGroups[i], &values[i])) return false;
  }
  guid->Data1 = values[0];
  guid->Data2 = static_cast<WORD>(values[1]);
  guid->Data3 = static_cast<WORD>(values[2]);
  for (int i = 0; i < 8; ++i) guid->Data4[i] = static_cast<BYTE>(values[3 + i]);
  return true;
}

void WriteHex(DWORD value, int digits, LPOLESTR out) {
  constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  for (int i = digits - 1; i >= 0; --i) {
    out[i] = kDigits[value & 0xF];
    value >>= 4;
  }
}

}  // namespace

HRESULT KELVARON_STDCALL CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
  if (clsid == nullptr) return E_INVALIDARG;
  *clsid = CLSID{};
  // No text names no class: GUID_NULL.
  if (text == nullptr) return S_OK;
  CLSID read;
  if (!ReadGuid(text, &read)) return CO_E_CLASSSTRING;
  *clsid = read;
  return S_OK;
}

int KELVARON_STDCALL StringFromGUID2(const GUID& guid, LPOLESTR buffer, int units) {
  if (buffer == nullptr || units < kGuidTextUnits) return 0;
  const DWORD values[] = {guid.Data1,    guid.Data2,    guid.Data3,    guid.Data4[0],
                          guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
                          guid.Data4[5], guid.Data4[6], guid.Data4[7]};
  buffer[0] = u'{';
  for (int dash : kDashes) buffer[dash] = u'-';
  for (std::size_t i = 0; i < std::size(kGroups); ++i) {
    WriteHex(values[i], kGroups[i].digits, buffer + kGroups[i].at);
  }
  buffer[37] = u'}';
  buffer[38] = u'\0';
  return kGuidTextUnits;
}

}  // namespace kelvaron::platform
