// The programs that the last survey found: a singly linked list whose first
// record is the one added last. The list owns its records. Beside the links
// it keeps the records in the order they were added, so that a record is
// found by its index, and the records counted, without a walk.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace kelvaron::survey {

using platform::DWORD;
using platform::LONG;
using platform::LPCSTR;

struct ProgramRecord {
  char ExeName[512];
  std::uint64_t UsedBytes;
  std::uint64_t TotalBytes;
  DWORD ProcessId;
  ProgramRecord* Next;
};

class ProgramList {
 public:
  ProgramList() = default;
  ~ProgramList() { Clear(); }
  ProgramList(const ProgramList&) = delete;
  ProgramList& operator=(const ProgramList&) = delete;

  // Gives false, and changes nothing, when no record can be allocated.
  bool AddAtHead(LPCSTR name, std::uint64_t UsedBytes, std::uint64_t TotalBytes, DWORD ProcessId);
  // Frees every record, first to last.
  void Clear();
  LONG CountRecords() const { return static_cast<LONG>(Count); }
  // The record at Index (0 and below: the first), or nullptr past the end.
  ProgramRecord* FindByIndex(LONG Index) const;

 private:
  // Makes room for one more entry in byAddition_; false when there is none.
  bool ReserveOneMore();

  ProgramRecord* first_ = nullptr;
  // byAddition_[k] is the k-th record added; Count of Capacity are in use.
  ProgramRecord** byAddition_ = nullptr;
  std::size_t Count = 0;
  std::size_t Capacity = 0;
};

}  // namespace kelvaron::survey
