/*
 * Stores name and text pairs as separately allocated entries behind a growing array of pointers,
 * and finds a text by converting the stored UTF-16 names to the ANSI code page one by one. Insert
 * makes its copies and any larger array first and raises the count last, so a failure leaves the
 * earlier entries readable. Reset frees the entries but keeps the array for reuse.
 */
#include "registration/replacement_table.h"

#include <cstring>

#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "registration/task_block.h"

namespace kelvaron::registration {

using namespace platform;

namespace {

// Times a four-byte pointer this is 0xFFFFFFFC, which still fits a 32-bit size.
constexpr int kMaxCapacity = 0x3FFFFFFF;

// A copy of text with its NUL, in task memory; nullptr when there is none.
OLECHAR* CopyOf(LPCOLESTR text) {
  const auto units = static_cast<SIZE_T>(lstrlenW(text)) + 1;
  OLECHAR* copy = AllocateTask<OLECHAR>(units);
  if (copy != nullptr) std::memcpy(copy, text, units * sizeof(OLECHAR));
  return copy;
}

// Whether the UTF-16 name, in the ANSI code page, equals name apart from
// case. A name that cannot be converted matches nothing.
bool NameMatches(LPCOLESTR entryName, LPCSTR name) {
  char small[64];
  const int needed = WideCharToMultiByte(CP_ACP, 0, entryName, -1, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return false;
  TaskBlock<char> large;
  char* converted = small;
  // The size counts the NUL, so a name of up to 63 bytes stays on the stack and a longer one goes
  // to task memory.
  if (needed > static_cast<int>(sizeof small)) {
    large.Reset(AllocateTask<char>(static_cast<SIZE_T>(needed)));
    if (large.Get() == nullptr) return false;
    converted = large.Get();
  }
  if (WideCharToMultiByte(CP_ACP, 0, entryName, -1, converted, needed, nullptr, nullptr) <= 0) {
    return false;
  }
  return lstrcmpiA(converted, name) == 0;
}

}  // namespace

ReplacementTable::ReplacementTable() = default;

ReplacementTable::~ReplacementTable() {
  // Reset reaches the entries through the array, so the array must be freed after it.
  static_cast<void>(Reset());
  Tasks().CoTaskMemFree(entries_);
}

HRESULT ReplacementTable::Insert(LPCOLESTR name, LPCOLESTR text) {
  if (name == nullptr || text == nullptr) return E_INVALIDARG;
  TaskBlock<Replacement> entry(AllocateTask<Replacement>(1));
  if (entry.Get() == nullptr) return E_OUTOFMEMORY;
  TaskBlock<OLECHAR> nameCopy(CopyOf(name));
  TaskBlock<OLECHAR> textCopy(CopyOf(text));
  if (nameCopy.Get() == nullptr || textCopy.Get() == nullptr) return E_OUTOFMEMORY;

  if (entries_ == nullptr || count_ == capacity_) {
    if (capacity_ > kMaxCapacity / 2) return E_OUTOFMEMORY;
    // The first insertion allocates the initial 10 slots; a full table then goes to 20, 40 and so
    // on. The member changes only once the array has grown.
    const int capacity = entries_ == nullptr ? capacity_ : capacity_ * 2;
    // The table holds pointers to the entries.
    const SIZE_T bytes =
        static_cast<SIZE_T>(capacity) *
        sizeof(Replacement*);  // NOLINT(bugprone-sizeof-expression): an array of pointers
    void* grown = Tasks().CoTaskMemRealloc(entries_, bytes);
    if (grown == nullptr) return E_OUTOFMEMORY;
    entries_ = static_cast<Replacement**>(grown);
    capacity_ = capacity;
  }
  // Nothing can fail from here on, so the copies can leave their blocks for the entry.
  entry.Get()->name = nameCopy.Release();
  entry.Get()->text = textCopy.Release();
  entries_[count_++] = entry.Release();
  return S_OK;
}

LPCOLESTR ReplacementTable::TextFor(LPCSTR name) const {
  if (name == nullptr) return nullptr;
  for (int i = 0; i < count_; ++i) {
    if (NameMatches(entries_[i]->name, name)) return entries_[i]->text;
  }
  return nullptr;
}

HRESULT ReplacementTable::Reset() {
  for (int i = 0; i < count_; ++i) {
    Tasks().CoTaskMemFree(entries_[i]->name);
    Tasks().CoTaskMemFree(entries_[i]->text);
    Tasks().CoTaskMemFree(entries_[i]);
    entries_[i] = nullptr;
  }
  count_ = 0;
  return S_OK;
}

}  // namespace kelvaron::registration
