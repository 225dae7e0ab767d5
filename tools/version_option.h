// kelvaron --version: the product's version on standard output.
#pragma once

namespace kelvaron::tools {

// Prints "kelvaron VERSION" and gives status 0; whether it reached standard
// output is told when the command finishes its output.
int VersionOption();

}  // namespace kelvaron::tools
