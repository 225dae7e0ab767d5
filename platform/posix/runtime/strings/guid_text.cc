// GUIDs as text in the Linux runtime: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}",
// hexadecimal digits of either case when read, upper case when written.
// CLSIDFromString reads that form alone; a ProgID is looked up in the
// registry by CLSIDFromProgID (prog_id_lookup.cc), not here.
#include <optional>
#include <string_view>

#include "base/guid_text.h"
#include "platform/automation/runtime_services.h"
#include "platform/constants.h"

namespace kelvaron::platform {
namespace {

// The text's units, NUL included.
constexpr int kGuidTextUnits = static_cast<int>(base::kGuidTextLength) + 1;

// The NUL-terminated text up to its NUL, looking no further than one unit
// past the longest GUID text, so that a longer text is refused unread.
std::u16string_view BoundedText(LPCOLESTR text) {
  std::size_t length = 0;
  while (length < base::kGuidTextLength + 1 && text[length] != u'\0') ++length;
  return {text, length};
}

}  // namespace

HRESULT KELVARON_STDCALL CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
  if (clsid == nullptr) return E_INVALIDARG;
  *clsid = CLSID{};
  // No text names no class: GUID_NULL.
  if (text == nullptr) return S_OK;
  const std::optional<base::GuidFields> fields = base::ParseGuidText(BoundedText(text));
  if (!fields) return CO_E_CLASSSTRING;
  base::AssignGuid(*fields, *clsid);
  return S_OK;
}

int KELVARON_STDCALL StringFromGUID2(const GUID& guid, LPOLESTR buffer, int units) {
  if (buffer == nullptr || units < kGuidTextUnits) return 0;
  base::WriteGuidText(base::FieldsOfGuid(guid), buffer);
  buffer[base::kGuidTextLength] = u'\0';
  return kGuidTextUnits;
}

}  // namespace kelvaron::platform
