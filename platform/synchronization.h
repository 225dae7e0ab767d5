// The locks and atomic counts of the component frame: a lock that one thread
// at a time holds (the system's critical section on Windows, a mutex on
// Linux) and counts that change by atomic increment and decrement.
#pragma once

#include "platform/types.h"

namespace kelvaron::platform {

// A lock with an explicit life: it exists between Initialize and Delete, as
// the system's critical section does, so that static state can create and
// destroy it at attach and detach.
class CriticalSection {
 public:
  void Initialize();
  void Enter();
  void Leave();
  void Delete();

 private:
  alignas(8) unsigned char storage_[64];
};

// Holds a CriticalSection from construction to destruction.
class CriticalSectionHold {
 public:
  explicit CriticalSectionHold(CriticalSection& lock) : lock_(lock) { lock_.Enter(); }
  ~CriticalSectionHold() { lock_.Leave(); }
  CriticalSectionHold(const CriticalSectionHold&) = delete;
  CriticalSectionHold& operator=(const CriticalSectionHold&) = delete;

 private:
  CriticalSection& lock_;
};

// Atomic increment and decrement (InterlockedIncrement and
// InterlockedDecrement on Windows), each giving the new value, and an atomic
// read of such a count.
LONG AtomicIncrement(volatile LONG* count);
LONG AtomicDecrement(volatile LONG* count);
LONG AtomicRead(const volatile LONG* count);

}  // namespace kelvaron::platform
