// Whether what a command printed reached its standard output: a full disk,
// a closed descriptor or a broken pipe must not pass for success.
#pragma once

namespace kelvaron::tools {

// Flushes standard output. When it or an earlier write to it failed, says so
// on standard error and gives 2; else gives status.
int FinishStandardOutput(int status);

}  // namespace kelvaron::tools
