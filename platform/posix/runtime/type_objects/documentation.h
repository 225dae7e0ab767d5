// Fills the out parameters of the GetDocumentation methods: the name, the
// help string, the help context and the help file, each only when asked
// for. A missing help string or help file is given as nullptr.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace kelvaron::runtime {

struct Documentation {
  std::u16string_view name;
  const std::optional<std::u16string>* doc = nullptr;
  platform::DWORD helpContext = 0;
  const std::optional<std::u16string>* helpFile = nullptr;
};

// S_OK, or E_OUTOFMEMORY with every string out parameter set to nullptr.
platform::HRESULT FillDocumentation(const Documentation& documentation, platform::BSTR* name,
                                    platform::BSTR* doc, platform::DWORD* helpContext,
                                    platform::BSTR* helpFile);

// A string out parameter, when asked for: nullptr for a missing string.
// False when memory is short.
bool FillOptionalString(const std::optional<std::u16string>* text, platform::BSTR* out);

}  // namespace kelvaron::runtime
