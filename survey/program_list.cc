/*
 * Keeps each record in two orders at once: linked from the newest, and in a pointer array from the
 * oldest. AddAtHead fills both and Clear empties both, so Count matches the length of the chain;
 * FindByIndex turns a position in the chain into an array slot.
 */
#include "survey/program_list.h"

#include <cstring>

#include "platform/allocator.h"
#include "platform/ansi_text.h"

namespace kelvaron::survey {
namespace {

// The list's order of addition is an array of pointers to the records.
constexpr std::size_t kEntryBytes =
    sizeof(ProgramRecord*);  // NOLINT(bugprone-sizeof-expression): an array of pointers

}  // namespace

bool ProgramList::ReserveOneMore() {
  if (Count < Capacity) return true;
  const std::size_t grown = Capacity == 0 ? 256 : Capacity * 2;
  // The old array is freed only after the copy, so a failed allocation leaves the list as it was.
  void* block = platform::Memory().Allocate(grown * kEntryBytes);
  if (block == nullptr) return false;
  auto* entries = static_cast<ProgramRecord**>(block);
  if (Count > 0) std::memcpy(entries, byAddition_, Count * kEntryBytes);
  if (byAddition_ != nullptr) platform::Memory().Free(byAddition_);
  byAddition_ = entries;
  Capacity = grown;
  return true;
}

bool ProgramList::AddAtHead(LPCSTR name, std::uint64_t UsedBytes, std::uint64_t TotalBytes,
                            DWORD ProcessId) {
  // The limit keeps Count within LONG for CountRecords. Room is made before the record, so nothing
  // can fail once it is linked.
  if (Count >= 0x7FFFFFFF || !ReserveOneMore()) return false;
  auto* record = platform::MakeObject<ProgramRecord>();
  if (record == nullptr) return false;
  platform::lstrcpynA(record->ExeName, name, sizeof record->ExeName);
  record->UsedBytes = UsedBytes;
  record->TotalBytes = TotalBytes;
  record->ProcessId = ProcessId;
  record->Next = first_;
  first_ = record;
  byAddition_[Count++] = record;
  return true;
}

void ProgramList::Clear() {
  while (first_ != nullptr) {
    ProgramRecord* next = first_->Next;
    platform::DestroyObject(first_);
    first_ = next;
  }
  if (byAddition_ != nullptr) platform::Memory().Free(byAddition_);
  byAddition_ = nullptr;
  Count = 0;
  Capacity = 0;
}

ProgramRecord* ProgramList::FindByIndex(LONG Index) const {
  if (Count == 0) return nullptr;
  if (Index <= 0) return first_;
  const auto position = static_cast<std::size_t>(Index);
  // With 3 records, index 2 gives slot 0, the oldest, and index 3 gives nullptr.
  if (position >= Count) return nullptr;
  // The first record is the last one added.
  return byAddition_[Count - 1 - position];
}

}  // namespace kelvaron::survey
