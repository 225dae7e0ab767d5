// TerminateProgram and SetInteraction.
#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "platform/question_box.h"
#include "platform/scoped_handles.h"
#include "platform/services.h"
#include "survey/ansi_argument.h"
#include "survey/pass_phrase.h"
#include "survey/programs.h"
#include "survey/warning_text.h"

namespace kelvaron::survey {

using namespace platform;

namespace {

// A process id can be given to another program after the survey. The opened
// process must still bear the name that was listed, and still run, so that
// the id behind the handle is the one that was looked up. This look at every
// process is for a handle that may not be asked its own name: the snapshot
// is taken after the open, while the handle holds the id.
bool ListedInSnapshotUnderName(HANDLE process, DWORD processId, LPCSTR name) {
  ProcessServices& processes = Processes();
  bool bearsName = false;
  {
    OwnedHandle snapshot(processes.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    BOOL delivered = processes.Process32First(snapshot.Get(), &entry);
    while (delivered) {
      if (entry.th32ProcessID == processId) {
        entry.szExeFile[sizeof entry.szExeFile - 1] = '\0';
        bearsName = lstrcmpiA(entry.szExeFile, name) == 0;
        break;
      }
      entry.dwSize = sizeof entry;
      delivered = processes.Process32Next(snapshot.Get(), &entry);
    }
  }
  return bearsName && processes.ProcessStillRunning(process);
}

// Opens the listed process for termination and tells whether it is still
// the listed program, running. Asked for the right to read its name as well,
// the handle answers that from this process alone; only where that right is
// refused is the process opened for termination alone and found in a
// snapshot. None (nullptr) when it cannot be opened.
OwnedHandle OpenListedProgram(const ProgramRecord& record, bool& isListedProgram) {
  ProcessServices& processes = Processes();
  isListedProgram = false;
  OwnedHandle process(processes.OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION,
                                            0, record.ProcessId));
  const bool mayReadName = static_cast<bool>(process);
  if (!mayReadName) {
    if (processes.GetLastError() != static_cast<DWORD>(ERROR_ACCESS_DENIED)) return process;
    process.Reset(processes.OpenProcess(PROCESS_TERMINATE, 0, record.ProcessId));
    if (!process) return process;
  }
  // A program that has ended is no longer running, though it may still be
  // opened (a zombie that its parent has not collected yet): it is passed
  // over as one that cannot be opened, with no question and no success.
  if (processes.ProcessHasEnded(process.Get(), record.ProcessId)) return process;
  isListedProgram =
      mayReadName ? processes.ProcessBearsName(process.Get(), record.ExeName) != 0
                  : ListedInSnapshotUnderName(process.Get(), record.ProcessId, record.ExeName);
  return process;
}

// The warning for one program, asked of the user; true for Yes.
bool UserConfirmsClosing(LPCSTR exeName) {
  char name[kLongestWarnedName + 1];
  lstrcpynA(name, exeName, sizeof name);
  char text[kWarningTextSize];
  wsprintfA(text, kWarningFormat, name);
  return Questions().MessageBoxA(nullptr, text, kWarningCaption, MB_YESNO | MB_ICONWARNING) ==
         IDYES;
}

}  // namespace

HRESULT Programs::TerminateProgram(BSTR Name) {
  if (Records.FindByIndex(0) == nullptr) return E_FAIL;
  HRESULT result = E_FAIL;
  LONG count = 0;
  static_cast<void>(GetNumberOfItems(&count));
  AnsiArgument name;
  for (LONG index = 0; index < count; ++index) {
    // Looked up afresh: a call that arrived while a box was shown may have
    // replaced the list.
    const ProgramRecord* record = Records.FindByIndex(index);
    if (record == nullptr) continue;
    if (!name.Converted() && !name.Convert(Name)) return E_OUTOFMEMORY;
    if (lstrcmpiA(name.Text(), record->ExeName) != 0) continue;
    const HRESULT outcome = CloseMatchingProgram(*record);
    if (outcome == S_OK) result = S_OK;
  }
  return result;
}

// Opens, confirms and ends one matching program. S_OK when it was ended or
// the user declined; E_FAIL when it could not be opened, had ended already,
// or could not be ended. Nothing of the record is used once the box has been
// shown.
HRESULT Programs::CloseMatchingProgram(const ProgramRecord& record) {
  ProcessServices& processes = Processes();
  // The process this call runs in is never ended: that would end the caller
  // before the others of the name. It counts as one that cannot be opened.
  if (record.ProcessId == processes.GetCurrentProcessId()) return E_FAIL;
  bool isListedProgram = false;
  OwnedHandle process = OpenListedProgram(record, isListedProgram);
  if (!isListedProgram) return E_FAIL;
  if (InteractionMode != SilentModeMarker && !UserConfirmsClosing(record.ExeName)) return S_OK;
  return processes.TerminateProcess(process.Get(), 0) ? S_OK : E_FAIL;
}

HRESULT Programs::SetInteraction(BSTR Interaction) {
  AnsiArgument text;
  if (!text.Convert(Interaction)) return E_OUTOFMEMORY;
  InteractionMode = IsSilentModePassPhrase(text.Text()) ? SilentModeMarker : kConfirmationMode;
  return S_OK;
}

}  // namespace kelvaron::survey
