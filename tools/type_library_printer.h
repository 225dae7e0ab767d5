// Prints a type library as the platform's type-library services report it,
// in the same text on every platform, so that two readers can be compared.
#pragma once

#include <string>

#include "platform/automation/type_library.h"

namespace kelvaron::tools {

// The report, or an empty text with hr set when the library could not be read.
std::string DescribeTypeLibrary(platform::ITypeLib& library, platform::HRESULT& hr);

}  // namespace kelvaron::tools
