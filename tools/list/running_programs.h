// How many programs of one name run now, as close reports before and after
// it asks the component to end them.
#pragma once

#include <string>

#include "tools/list/late_bound_programs.h"

namespace kelvaron::tools {

// Refreshes the component's list and gives the number of programs in it.
// False, with the reason in failure, when the survey fails; an empty list
// is one that failed, since this command itself runs.
bool SurveyPrograms(LateBoundPrograms& programs, platform::LONG& items, std::string& failure);

// Counts, from one snapshot of the system's processes (names and ids, no
// heap figures), the programs called name, case aside as the component
// matches them, that still run. Neither this command's own process nor one
// that has ended but is still listed (a zombie on Linux, until its parent
// collects it) counts. False, with the reason in failure, when the snapshot
// cannot be taken or walked to its end.
bool CountRunningNamesakes(const std::string& name, platform::LONG& count, std::string& failure);

// Refreshes the component's list, the one that TerminateProgram works on,
// and counts the programs called name that run, as CountRunningNamesakes
// does. False, with the reason in failure, when the survey fails.
bool CountRunningPrograms(LateBoundPrograms& programs, const std::string& name,
                          platform::LONG& count, std::string& failure);

}  // namespace kelvaron::tools
