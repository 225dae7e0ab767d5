// The frame's locks and atomic counts on Windows: the system's critical
// sections and interlocked operations.
#include <windows.h>

#include <new>

#include "platform/synchronization.h"

namespace kelvaron::platform {

namespace {

// The storage holds a section only between Initialize and Delete; std::launder gives a pointer to
// the object built there rather than to the raw bytes.
CRITICAL_SECTION* SectionIn(unsigned char* storage) {
  return std::launder(reinterpret_cast<CRITICAL_SECTION*>(storage));
}

}  // namespace

void CriticalSection::Initialize() {
  // A storage_ too small for the system's structure stops the build, where the placement below
  // would otherwise write past its end.
  static_assert(sizeof(CRITICAL_SECTION) <= sizeof(storage_));
  InitializeCriticalSection(new (storage_) CRITICAL_SECTION);
}

void CriticalSection::Enter() { EnterCriticalSection(SectionIn(storage_)); }

void CriticalSection::Leave() { LeaveCriticalSection(SectionIn(storage_)); }

void CriticalSection::Delete() { DeleteCriticalSection(SectionIn(storage_)); }

LONG AtomicIncrement(volatile LONG* count) {
  return ::InterlockedIncrement(reinterpret_cast<volatile ::LONG*>(count));
}

LONG AtomicDecrement(volatile LONG* count) {
  return ::InterlockedDecrement(reinterpret_cast<volatile ::LONG*>(count));
}

// Exchanging 0 for 0 leaves the count as it is and returns what was found: 3 stays 3 and gives 3.
LONG AtomicRead(const volatile LONG* count) {
  return ::InterlockedCompareExchange(
      reinterpret_cast<volatile ::LONG*>(const_cast<volatile LONG*>(count)), 0, 0);
}

}  // namespace kelvaron::platform
