#include "tools/list/running_programs.h"

#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "platform/process_state.h"
#include "platform/scoped_handles.h"
#include "platform/services.h"
#include "tools/console/result_names.h"
#include "tools/list/programs_session.h"

namespace kelvaron::tools {

using namespace platform;

bool CountRunningNamesakes(const std::string& name, LONG& count, std::string& failure) {
  ProcessServices& processes = Processes();
  const DWORD self = processes.GetCurrentProcessId();
  count = 0;
  OwnedHandle snapshot(processes.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  BOOL delivered = processes.Process32First(snapshot.Get(), &entry);
  while (delivered) {
    entry.szExeFile[sizeof entry.szExeFile - 1] = '\0';
    if (entry.th32ProcessID != self && lstrcmpiA(entry.szExeFile, name.c_str()) == 0 &&
        !ProcessHasEnded(entry.th32ProcessID)) {
      ++count;
    }
    entry.dwSize = sizeof entry;
    delivered = processes.Process32Next(snapshot.Get(), &entry);
  }
  const DWORD error = processes.GetLastError();
  if (error != static_cast<DWORD>(ERROR_NO_MORE_FILES)) {
    failure =
        "the running programs could not be counted: " + DescribeError(static_cast<LONG>(error));
    return false;
  }
  return true;
}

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
  return SurveyPrograms(programs, items, failure) && CountRunningNamesakes(name, count, failure);
}

}  // namespace kelvaron::tools
