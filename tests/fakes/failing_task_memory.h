// Task memory that fails on chosen requests (numbered from 1, allocations
// and resizes alike) and counts the blocks still outstanding, so that tests
// see every failure path and every leak. Remembers the size of every request
// that it granted.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "platform/services.h"
#include "platform/task_memory.h"

namespace kelvaron::fakes {

using namespace kelvaron::platform;

class FailingTaskMemory final : public TaskMemory {
 public:
  // Fails the request with this number (0: none fails).
  int failAt = 0;
  int requests = 0;
  // The size of each request granted, in order.
  std::vector<SIZE_T> grantedSizes;

  ~FailingTaskMemory() override;
  int Outstanding() const { return static_cast<int>(live_.size()); }

  void* CoTaskMemAlloc(SIZE_T size) override;
  void* CoTaskMemRealloc(void* block, SIZE_T size) override;
  void CoTaskMemFree(void* block) override;

 private:
  bool Fails();
  std::map<void*, SIZE_T> live_;
};

// Services with only the task memory replaced, for ScopedServices.
inline Services WithTaskMemory(TaskMemory& memory) {
  Services services{};
  services.taskMemory = &memory;
  return services;
}

}  // namespace kelvaron::fakes
