// What list and close share: a Programs object made by its ProgID through
// the component runtime, as a script makes it, and called late-bound.
#pragma once

#include <memory>
#include <string>

#include "tools/list/late_bound_programs.h"

namespace kelvaron::tools {

// A failed call's result as people read it, with what to do about it where
// the command knows.
std::string DescribeCallFailure(platform::HRESULT hr);

class ProgramsSession {
 public:
  ProgramsSession();
  ~ProgramsSession();
  ProgramsSession(const ProgramsSession&) = delete;
  ProgramsSession& operator=(const ProgramsSession&) = delete;

  // Makes "Kelvaron.Programs". False, with the reason and what to do in
  // failure, when it cannot be made.
  bool Open(std::string& failure);
  LateBoundPrograms& Programs() { return *programs_; }

 private:
  bool joined_ = false;
  std::unique_ptr<LateBoundPrograms> programs_;
};

}  // namespace kelvaron::tools
