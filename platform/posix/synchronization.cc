// The frame's locks and atomic counts on Linux: a POSIX mutex and the
// compiler's atomic operations.
#include "platform/synchronization.h"

#include <pthread.h>

#include <new>

namespace kelvaron::platform {

namespace {

pthread_mutex_t* MutexIn(unsigned char* storage) {
  return std::launder(reinterpret_cast<pthread_mutex_t*>(storage));
}

}  // namespace

void CriticalSection::Initialize() {
  static_assert(sizeof(pthread_mutex_t) <= sizeof(storage_));
  // A default mutex cannot fail to be made; its result is knowingly ignored.
  (void)pthread_mutex_init(new (storage_) pthread_mutex_t, nullptr);
}

void CriticalSection::Enter() { (void)pthread_mutex_lock(MutexIn(storage_)); }

void CriticalSection::Leave() { (void)pthread_mutex_unlock(MutexIn(storage_)); }

void CriticalSection::Delete() { (void)pthread_mutex_destroy(MutexIn(storage_)); }

LONG AtomicIncrement(volatile LONG* count) {
  return __atomic_add_fetch(count, 1, __ATOMIC_SEQ_CST);
}

LONG AtomicDecrement(volatile LONG* count) {
  return __atomic_sub_fetch(count, 1, __ATOMIC_SEQ_CST);
}

LONG AtomicRead(const volatile LONG* count) { return __atomic_load_n(count, __ATOMIC_SEQ_CST); }

}  // namespace kelvaron::platform
