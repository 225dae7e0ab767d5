/*
 * Starts a POSIX thread with the requested stack size, runs the work there and joins it.
 */
#include "tests/fakes/small_stack_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

namespace kelvaron::fakes {

void OnThreadWithStack(std::size_t size, const std::function<void()>& work) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, size), 0);
  pthread_t thread;
  const int started = pthread_create(
      &thread, &attributes,
      [](void* context) -> void* {
        (*static_cast<const std::function<void()>*>(context))();
        return nullptr;
      },
      const_cast<std::function<void()>*>(&work));
  pthread_attr_destroy(&attributes);
  ASSERT_EQ(started, 0);
  pthread_join(thread, nullptr);
}

}  // namespace kelvaron::fakes
