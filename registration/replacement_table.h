// The named texts of one registration run that replace the markers
// (%NAME%) of a registry script. Entries keep the order in which they were
// inserted; names may repeat, and the first one inserted wins. Every copy is
// task memory that the table owns.
#pragma once

#include "platform/types.h"

namespace kelvaron::registration {

using platform::HRESULT;
using platform::LPCOLESTR;
using platform::LPCSTR;

class ReplacementTable {
 public:
  ReplacementTable();
  ~ReplacementTable();
  ReplacementTable(const ReplacementTable&) = delete;
  ReplacementTable& operator=(const ReplacementTable&) = delete;

  // Adds a copy of name and text. S_OK, or E_OUTOFMEMORY with the table as
  // it was.
  HRESULT Insert(LPCOLESTR name, LPCOLESTR text);
  // The text of the first entry whose name, in the ANSI code page, equals
  // name without regard to case; still owned by the table. nullptr when no
  // entry has that name.
  LPCOLESTR TextFor(LPCSTR name) const;
  // Frees every entry; the slots stay for the next insertions. Always S_OK.
  HRESULT Reset();

  int Count() const { return count_; }
  int Capacity() const { return capacity_; }

 private:
  struct Replacement {
    platform::OLECHAR* name;
    platform::OLECHAR* text;
  };

  static constexpr int kFirstCapacity = 10;

  // Made on the first insertion, so that making a table cannot fail.
  Replacement** entries_ = nullptr;
  int count_ = 0;
  int capacity_ = kFirstCapacity;
};

}  // namespace kelvaron::registration
