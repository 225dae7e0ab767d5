// What list.vbs and list.js print, read back, and the survey that the test
// takes itself to hold it against.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support_win32/program_run.h"

namespace kelvaron::clients {

// One line of the listing: the process id, the two figures, each in exact
// bytes and in hundredths of a kilobyte and of a megabyte, and the name.
struct ListedProgram {
  int index;
  unsigned long long pid;
  unsigned long long usedBytes;
  unsigned long usedKb;
  unsigned long usedMb;
  unsigned long long totalBytes;
  unsigned long totalKb;
  unsigned long totalMb;
  std::string name;
};

// The programs of a listing, or none when it is not of the listing's form
// (the header, a line for each program, the count last).
std::optional<std::vector<ListedProgram>> ReadListing(const std::string& output);

// One process of a snapshot: its id and its executable name.
using SnapshotEntry = std::pair<DWORD, std::string>;

// The processes of one Toolhelp snapshot, in the snapshot's order.
std::vector<SnapshotEntry> TakeSnapshot();

// A script's run and a snapshot that stood unchanged from just before it to
// just after it, so that the script's own survey saw the same processes,
// its own host besides.
struct SurveyedRun {
  ProgramRun run;
  std::vector<SnapshotEntry> snapshot;
};

// Other test programs start and end processes in the prefix meanwhile:
// runs script until the processes stood still around one run, a few times
// at most; none when they never did. host is the script host's full path,
// the system folder's cscript when empty.
std::optional<SurveyedRun> RunWhileProcessesStandStill(const std::string& script,
                                                       const std::string& host = "");

// True when names, less one entry for the script host that surveyed them,
// are the snapshot's names in reverse order, as the component lists them.
bool ListsSnapshotInReverse(const std::vector<std::string>& names,
                            const std::vector<SnapshotEntry>& snapshot,
                            const std::string& hostName);

}  // namespace kelvaron::clients
