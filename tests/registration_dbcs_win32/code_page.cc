/*
 * Asks Windows on each call which ANSI code page applies.
 */
#include "tests/registration_dbcs_win32/code_page.h"

#include <windows.h>

namespace kelvaron::fakes {

unsigned AnsiCodePage() { return ::GetACP(); }

}  // namespace kelvaron::fakes
