// Work run on a thread of its own with a stack of a chosen size, for the
// tests that show a walk does not grow with the depth of what it walks.
#pragma once

#include <cstddef>
#include <functional>

namespace kelvaron::fakes {

// The stack that a thread gets by default on Windows, which the component's
// callers run it on.
inline constexpr std::size_t kWindowsThreadStack = std::size_t{1} << 20;

// Runs work on a thread with a stack of size bytes, and waits for it
// (winpthreads on Windows).
void OnThreadWithStack(std::size_t size, const std::function<void()>& work);

}  // namespace kelvaron::fakes
