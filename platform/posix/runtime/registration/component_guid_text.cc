#include "platform/posix/runtime/registration/component_guid_text.h"

#include <optional>

#include "base/guid_text.h"

namespace kelvaron::runtime {

std::string GuidKeyName(const platform::GUID& guid) {
  return base::GuidText(base::FieldsOfGuid(guid));
}

bool ParseGuidKeyName(std::string_view text, platform::GUID* guid) {
  const std::optional<base::GuidFields> fields = base::ParseGuidText(text);
  if (!fields) return false;
  base::AssignGuid(*fields, *guid);
  return true;
}

}  // namespace kelvaron::runtime
