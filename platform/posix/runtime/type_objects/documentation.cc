#include "platform/posix/runtime/type_objects/documentation.h"

#include "platform/constants.h"
#include "platform/posix/runtime/strings/bstr_allocator.h"

namespace kelvaron::runtime {

using platform::E_OUTOFMEMORY;
using platform::S_OK;

bool FillOptionalString(const std::optional<std::u16string>* text, BSTR* out) {
  if (out == nullptr) return true;
  *out = nullptr;
  if (text == nullptr || !text->has_value()) return true;
  *out = AllocateBstr(**text);
  return *out != nullptr;
}

platform::HRESULT FillDocumentation(const Documentation& documentation, BSTR* name, BSTR* doc,
                                    platform::DWORD* help_context, BSTR* help_file) {
  std::optional<std::u16string> name_text(documentation.name);
  bool filled = FillOptionalString(&name_text, name);
  filled = FillOptionalString(documentation.doc, doc) && filled;
  filled = FillOptionalString(documentation.help_file, help_file) && filled;
  if (!filled) {
    for (BSTR* out : {name, doc, help_file}) {
      if (out != nullptr) {
        FreeBstr(*out);
        *out = nullptr;
      }
    }
    return E_OUTOFMEMORY;
  }
  if (help_context != nullptr) *help_context = documentation.help_context;
  return S_OK;
}

}  // namespace kelvaron::runtime
