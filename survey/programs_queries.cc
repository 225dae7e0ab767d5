// Refresh and the queries by index.
#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "platform/scoped_handles.h"
#include "platform/services.h"
#include "survey/figure_units.h"
#include "survey/memory_probe.h"
#include "survey/programs.h"
#include "survey/saturating.h"

namespace kelvaron::survey {

using namespace platform;

HRESULT Programs::GetNumberOfItems(LONG* Count) {
  if (Count == nullptr) return E_POINTER;
  *Count = Records.CountRecords();
  return S_OK;
}

HRESULT Programs::GetItemKelvaron(LONG Index, LONG Flags, LONG* Usage) {
  if (Usage == nullptr) return E_POINTER;
  const ProgramRecord* record = Records.FindByIndex(Index);
  if (record == nullptr) return E_FAIL;
  *Usage = static_cast<LONG>(FigureInUnit(SaturatedToDword(record->UsedBytes), Flags));
  return S_OK;
}

HRESULT Programs::GetItemMemAvail(LONG Index, LONG Flags, LONG* Alloc) {
  if (Alloc == nullptr) return E_POINTER;
  const ProgramRecord* record = Records.FindByIndex(Index);
  if (record == nullptr) return E_FAIL;
  *Alloc = static_cast<LONG>(FigureInUnit(SaturatedToDword(record->TotalBytes), Flags));
  return S_OK;
}

HRESULT Programs::GetItemProcessId(LONG Index, LONG* ProcessId) {
  if (ProcessId == nullptr) return E_POINTER;
  const ProgramRecord* record = Records.FindByIndex(Index);
  if (record == nullptr) return E_FAIL;
  *ProcessId = static_cast<LONG>(record->ProcessId);
  return S_OK;
}

HRESULT Programs::GetItemUsedBytes(LONG Index, double* Bytes) {
  return ExactFigure(Index, &ProgramRecord::UsedBytes, Bytes);
}

HRESULT Programs::GetItemTotalBytes(LONG Index, double* Bytes) {
  return ExactFigure(Index, &ProgramRecord::TotalBytes, Bytes);
}

HRESULT Programs::ExactFigure(LONG Index, std::uint64_t ProgramRecord::*figure,
                              double* Bytes) const {
  if (Bytes == nullptr) return E_POINTER;
  const ProgramRecord* record = Records.FindByIndex(Index);
  if (record == nullptr) return E_FAIL;
  *Bytes = static_cast<double>(record->*figure);
  return S_OK;
}

HRESULT Programs::GetName(LONG Index, BSTR* Name) {
  if (Name == nullptr) return E_POINTER;
  const ProgramRecord* record = Records.FindByIndex(Index);
  if (record == nullptr) return E_FAIL;
  // A name of at most 511 bytes needs at most 512 UTF-16 units with its NUL.
  OLECHAR wide[sizeof record->ExeName];
  if (MultiByteToWideChar(CP_ACP, 0, record->ExeName, -1, wide, sizeof record->ExeName) == 0) {
    return E_OUTOFMEMORY;
  }
  BSTR text = Strings().SysAllocString(wide);
  if (text == nullptr) return E_OUTOFMEMORY;
  *Name = text;
  return S_OK;
}

HRESULT Programs::Refresh() {
  Records.Clear();
  return Survey();
}

// One snapshot of the running processes; each gets a record, put at the head
// of the list, with the figures that a probe measures on that very process.
// The snapshot is asked for its process list alone, the one part read.
// When a record cannot be allocated the survey stops and leaves the list
// empty, so that no caller takes a partial list for the whole; so does a
// walk that was cut short or a measurement that failed for a shortage of
// this process, and Refresh still succeeds, as for a snapshot that cannot be
// taken.
HRESULT Programs::Survey() {
  ProcessServices& processes = Processes();
  MemoryProbe probe;
  OwnedHandle snapshot(processes.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  BOOL delivered = processes.Process32First(snapshot.Get(), &entry);
  while (delivered) {
    entry.szExeFile[sizeof entry.szExeFile - 1] = '\0';
    std::uint64_t used = 0;
    std::uint64_t total = 0;
    if (!probe.Measure(entry.th32ProcessID, entry.szExeFile, used, total)) {
      Records.Clear();
      return S_OK;
    }
    if (!Records.AddAtHead(entry.szExeFile, used, total, entry.th32ProcessID)) {
      Records.Clear();
      return E_OUTOFMEMORY;
    }
    entry.dwSize = sizeof entry;
    delivered = processes.Process32Next(snapshot.Get(), &entry);
  }
  // A walk ends with ERROR_NO_MORE_FILES; any other failure cut it short.
  if (processes.GetLastError() != ERROR_NO_MORE_FILES) Records.Clear();
  return S_OK;
}

}  // namespace kelvaron::survey
