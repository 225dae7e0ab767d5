/*
 * Copies model text into BSTRs for callers that may ask for only some of the values.
 * FillDocumentation passes each string through FillOptionalString, then either keeps the whole set
 * or frees it, so a caller never gets part of the strings together with a failure.
 */
#include "platform/posix/runtime/type_objects/documentation.h"

#include "platform/constants.h"
#include "platform/posix/runtime/strings/bstr_allocator.h"

namespace kelvaron::runtime {

using platform::E_OUTOFMEMORY;
using platform::S_OK;

// True also covers an out parameter that was not asked for and a missing text, so false means only
// that AllocateBstr failed.
bool FillOptionalString(const std::optional<std::u16string>* text, BSTR* out) {
  if (out == nullptr) return true;
  *out = nullptr;
  if (text == nullptr || !text->has_value()) return true;
  *out = AllocateBstr(**text);
  return *out != nullptr;
}

platform::HRESULT FillDocumentation(const Documentation& documentation, BSTR* name, BSTR* doc,
                                    platform::DWORD* helpContext, BSTR* helpFile) {
  std::optional<std::u16string> nameText(documentation.name);
  bool filled = FillOptionalString(&nameText, name);
  // The call stands before && so that it runs even after an earlier failure. Otherwise an out
  // parameter would keep the caller's old value and the cleanup below would free it.
  filled = FillOptionalString(documentation.doc, doc) && filled;
  filled = FillOptionalString(documentation.helpFile, helpFile) && filled;
  if (!filled) {
    for (BSTR* out : {name, doc, helpFile}) {
      if (out != nullptr) {
        FreeBstr(*out);
        *out = nullptr;
      }
    }
    return E_OUTOFMEMORY;
  }
  if (helpContext != nullptr) *helpContext = documentation.helpContext;
  return S_OK;
}

}  // namespace kelvaron::runtime
