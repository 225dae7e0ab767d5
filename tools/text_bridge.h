// Text between the command line and the component: ANSI arguments to
// automation strings, and automation strings to UTF-8 or ANSI output.
#pragma once

#include <string>

#include "platform/scoped_handles.h"
#include "platform/types.h"

namespace kelvaron::tools {

// An automation string of ANSI text (system code page); nullptr when it
// cannot be made.
platform::BSTR MakeAutomationString(const std::string& ansi);

// The text of an automation string in the code page given.
std::string FromAutomationString(platform::BSTR text, platform::UINT codePage);

}  // namespace kelvaron::tools
