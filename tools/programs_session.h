// What list and close share: the component module that the command line
// names (or the one beside the command), loaded, and a Programs object made
// from it and called late-bound.
#pragma once

#include <memory>
#include <string>

#include "tools/commands.h"
#include "tools/component_module.h"
#include "tools/late_bound_programs.h"

namespace kelvaron::tools {

// Takes "--module FILE" out of arguments, if it is there. False, with the
// reason in error, when it is given without a file or more than once.
bool TakeModuleOption(Arguments& arguments, std::string& module, std::string& error);

// A failed call's result as people read it, with what to do about it where
// the command knows.
std::string DescribeCallFailure(platform::HRESULT hr);

class ProgramsSession {
 public:
  // Loads the module (the one beside the command when modulePath is empty),
  // makes the object and registers the module's type library. False, with the
  // reason in failure, when any step fails.
  bool Open(const std::string& modulePath, std::string& failure);
  LateBoundPrograms& programs() { return *programs_; }

 private:
  // Declared first so that it goes last: the object is given back before
  // the module that holds its code is unloaded.
  ComponentModule module_;
  std::unique_ptr<LateBoundPrograms> programs_;
};

}  // namespace kelvaron::tools
