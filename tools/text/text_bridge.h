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

// The ANSI text (system code page, which the component compares in) of
// bytes in codePage into ansi: the bytes themselves for CP_ACP, else their
// conversion. False when the bytes are not valid text in codePage, or when
// a character has no form of its own in the ANSI code page, which would
// become a default character or a look-alike: text that is not valid would
// otherwise meet the component as U+FFFD, so that texts that differ compare
// the same.
bool ToAnsiText(const std::string& bytes, platform::UINT codePage, std::string& ansi);

// The ANSI code page as a message names it: "UTF-8" or "code page 1252".
std::string AnsiCodePageName();

// The text of an automation string in the code page given.
std::string FromAutomationString(platform::BSTR text, platform::UINT codePage);

}  // namespace kelvaron::tools
