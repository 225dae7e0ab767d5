/*
 * Counts running programs by taking the component's list and subtracting the entries that do not
 * run. SurveyPrograms refreshes the list and must come before names are read by index.
 * CountRunningPrograms then compares each name, and ListedButNotRunning finds from a system
 * snapshot how many of that name are this process or have ended.
 */
#include "tools/running_programs.h"

#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "platform/process_state.h"
#include "platform/scoped_handles.h"
#include "platform/services.h"
#include "tools/programs_session.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

// The listed processes called name that do not run: the component gives
// names only, so their ids come from a snapshot of the system's own.
LONG ListedButNotRunning(const std::string& name) {
  ProcessServices& processes = Processes();
  const DWORD self = processes.GetCurrentProcessId();
  LONG count = 0;
  OwnedHandle snapshot(processes.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32 entry{};
  // The snapshot calls need dwSize to hold the structure's size before they fill the entry, so it
  // is set here and again before each further call.
  entry.dwSize = sizeof entry;
  BOOL delivered = processes.Process32First(snapshot.Get(), &entry);
  while (delivered) {
    entry.szExeFile[sizeof entry.szExeFile - 1] = '\0';
    if (lstrcmpiA(entry.szExeFile, name.c_str()) == 0 &&
        (entry.th32ProcessID == self || ProcessHasEnded(entry.th32ProcessID))) {
      ++count;
    }
    entry.dwSize = sizeof entry;
    delivered = processes.Process32Next(snapshot.Get(), &entry);
  }
  return count;
}

}  // namespace

bool SurveyPrograms(LateBoundPrograms& programs, LONG& items, std::string& failure) {
  HRESULT hr = programs.Refresh();
  if (SUCCEEDED(hr)) hr = programs.GetNumberOfItems(items);
  if (FAILED(hr)) {
    failure = "the survey failed: " + DescribeCallFailure(hr);
    return false;
  }
  // The component answers a snapshot that failed with an empty list.
  if (items == 0) {
    failure = "the survey failed: the running programs could not be listed";
    return false;
  }
  return true;
}

bool CountRunningPrograms(LateBoundPrograms& programs, const std::string& name, LONG& count,
                          std::string& failure) {
  LONG items = 0;
  if (!SurveyPrograms(programs, items, failure)) return false;
  HRESULT hr = S_OK;
  LONG listed = 0;
  for (LONG index = 0; index < items; ++index) {
    std::string listedName;
    hr = programs.GetName(index, CP_ACP, listedName);
    if (FAILED(hr)) {
      failure = "the survey failed: " + DescribeCallFailure(hr);
      return false;
    }
    if (lstrcmpiA(listedName.c_str(), name.c_str()) == 0) ++listed;
  }
  const LONG notRunning = ListedButNotRunning(name);
  // The list and the snapshot are taken at different moments, so the second count can exceed the
  // first; the result then stays at 0 instead of going negative. With 3 listed and 1 not running,
  // count is 2.
  count = listed > notRunning ? listed - notRunning : 0;
  return true;
}

}  // namespace kelvaron::tools
