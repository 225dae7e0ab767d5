// Result codes as people read them: "E_FAIL (0x80004005)".
#pragma once

#include <string>

#include "platform/types.h"

namespace kelvaron::tools {

std::string DescribeResult(platform::HRESULT hr);
// The system's error numbers, as the registry gives them, the same way:
// "ERROR_DISK_FULL (112)".
std::string DescribeError(platform::LONG error);

// The command's exit status for a result: 0 for S_OK, 1 for E_FAIL, 2 else.
int ExitStatusFor(platform::HRESULT hr);

}  // namespace kelvaron::tools
