// Every descriptor that the process may open, taken for a scope, with the
// limit lowered meanwhile so that few are taken: what a process meets under
// a low `ulimit -n`.
#pragma once

#include <sys/resource.h>

#include <vector>

namespace kelvaron::test_support {

class AllDescriptorsTaken {
 public:
  AllDescriptorsTaken();
  ~AllDescriptorsTaken();
  AllDescriptorsTaken(const AllDescriptorsTaken&) = delete;
  AllDescriptorsTaken& operator=(const AllDescriptorsTaken&) = delete;

  // Whether the next open fails with EMFILE.
  bool Exhausted() const { return exhausted_; }

 private:
  rlimit saved_{};
  bool lowered_ = false;
  bool exhausted_ = false;
  std::vector<int> taken_;
};

}  // namespace kelvaron::test_support
