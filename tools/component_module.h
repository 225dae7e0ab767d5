// The component module that the command registers and unregisters by
// default: the one beside the command (the build tree, and Windows, where
// both lie in one folder), else the one where the installed layout puts it.
#pragma once

#include <string>

namespace kelvaron::tools {

std::string ModuleBesideCommand();

// The module where the installed layout puts it, relative to the command's
// own folder (on Linux ../lib/kelvaron/Kelvaron.so), as a tidy full path;
// empty where the layout puts the module beside the command, or no file is
// there (a command run from the build tree).
std::string InstalledModule();

// The module beside the command where there is one, else the installed one
// where that is there, else the path beside the command (which a load then
// names as missing).
std::string DefaultModule();

}  // namespace kelvaron::tools
