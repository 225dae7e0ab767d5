// The programs that the last survey found: a singly linked list whose first
// record is the one added last. The list owns its records.
#pragma once

#include "platform/types.h"

namespace kelvaron::survey {

using platform::DWORD;
using platform::LONG;
using platform::LPCSTR;

struct ProgramRecord {
  char ExeName[512];
  DWORD UsedBytes;
  DWORD TotalBytes;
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
  bool AddAtHead(LPCSTR name, DWORD UsedBytes, DWORD TotalBytes, DWORD ProcessId);
  // Frees every record, first to last.
  void Clear();
  LONG CountRecords() const;
  // The record at Index (0 and below: the first), or nullptr past the end.
  ProgramRecord* FindByIndex(LONG Index) const;

 private:
  ProgramRecord* First = nullptr;
};

}  // namespace kelvaron::survey
