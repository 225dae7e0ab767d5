// One run of smem, the memory reporting tool, over every process.
#pragma once

namespace kelvaron::bench {

// Runs `smem -c "pid name uss"` with its output thrown away and waits
// for it; gives its peak memory in kilobytes. Throws std::runtime_error when
// it cannot run or fails.
long RunSmem();

// Whether smem can be found on the search path.
bool SmemIsInstalled();

}  // namespace kelvaron::bench
