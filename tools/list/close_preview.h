// close --dry-run: the programs that a close would take up, in the order in
// which it takes them up, and nothing ended.
#pragma once

#include <string>

#include "tools/list/late_bound_programs.h"

namespace kelvaron::tools {

// Refreshes the component's list and prints, to standard output, each
// listed program called name (ANSI text, case aside as the component
// compares names) with its index and process id, in the order in which
// TerminateProgram walks the list: index 0 first. silent tells whether the
// close would end them without asking. Gives the exit status: 0 when some
// are listed, 1 when none, 2 when the survey fails.
int PreviewClose(LateBoundPrograms& programs, const std::string& name, bool silent);

}  // namespace kelvaron::tools
