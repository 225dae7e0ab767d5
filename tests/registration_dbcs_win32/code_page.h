// The ANSI code page that this process runs in.
#pragma once

namespace kelvaron::fakes {

unsigned AnsiCodePage();

}  // namespace kelvaron::fakes
