// The installed command's first use. A package cannot register the
// component for its users on Linux, where the registry store is each user's
// own; so the installed command registers the installed module into the
// user's store the first time it is asked to list or close, and says so.
#pragma once

#include <string>

namespace kelvaron::tools {

// Before command runs: where it is list or close, the command is an
// installed one (the module lies where the installed layout puts it), the
// store names no server for the class, and the store is the default one or
// a file that KELVARON_REGISTRY names and that is there, registers the
// installed module and says so once on standard error. So it does where
// the class's registration names a module file that is gone (which serves
// no one), saying which; a class registered to another module that is
// there is left as it is; a store that KELVARON_REGISTRY names and that is
// not there is not made.
// A registration that fails is told on standard error; the command then
// runs as it would have.
void RegisterOnFirstUse(const std::string& command);

}  // namespace kelvaron::tools
