#include "survey/program_list.h"

#include "platform/allocator.h"
#include "platform/ansi_text.h"

namespace kelvaron::survey {

bool ProgramList::AddAtHead(LPCSTR name, DWORD UsedBytes, DWORD TotalBytes, DWORD ProcessId) {
  auto* record = platform::MakeObject<ProgramRecord>();
  if (record == nullptr) return false;
  platform::lstrcpynA(record->ExeName, name, sizeof record->ExeName);
  record->UsedBytes = UsedBytes;
  record->TotalBytes = TotalBytes;
  record->ProcessId = ProcessId;
  record->Next = First;
  First = record;
  return true;
}

void ProgramList::Clear() {
  while (First != nullptr) {
    ProgramRecord* next = First->Next;
    platform::DestroyObject(First);
    First = next;
  }
}

LONG ProgramList::CountRecords() const {
  LONG count = 0;
  for (const ProgramRecord* record = First; record != nullptr; record = record->Next) ++count;
  return count;
}

ProgramRecord* ProgramList::FindByIndex(LONG Index) const {
  ProgramRecord* record = First;
  while (Index > 0 && record != nullptr) {
    record = record->Next;
    --Index;
  }
  return record;
}

}  // namespace kelvaron::survey
