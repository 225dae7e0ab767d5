// One full survey, as a client's Refresh runs it.
#pragma once

namespace kelvaron::bench {

// Refreshes a Programs object and gives the number of programs it found.
// Throws std::runtime_error when the survey fails.
long RefreshOnce();

}  // namespace kelvaron::bench
