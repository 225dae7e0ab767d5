// A copy of sleep(1) under a name chosen by the test, in a directory of its
// own, so that the survey can find the program among all others; removed
// when the owner goes.
#pragma once

#include <string>

#include "tests/support_posix/child_process.h"

namespace kelvaron::live {

using platform::posix::test_support::ChildProcess;

class CopiedSleeper {
 public:
  explicit CopiedSleeper(const std::string& name);
  ~CopiedSleeper();
  CopiedSleeper(const CopiedSleeper&) = delete;
  CopiedSleeper& operator=(const CopiedSleeper&) = delete;

  // Starts the copy, sleeping for a minute.
  ChildProcess Start() const;

 private:
  std::string name_;
  std::string directory_;
};

// A name no other process on this machine bears.
std::string UniqueName(const char* stem);

// The signal that ended a child, or 0.
int EndingSignal(ChildProcess& child);

}  // namespace kelvaron::live
