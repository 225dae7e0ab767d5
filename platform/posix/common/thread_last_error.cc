/*
 * Keeps one error number per thread, 0 until that thread sets it.
 */
#include "platform/posix/common/thread_last_error.h"

namespace kelvaron::platform::posix {
namespace {

thread_local DWORD lastError = 0;

}  // namespace

DWORD ThreadLastError() { return lastError; }
void SetThreadLastError(DWORD error) { lastError = error; }

}  // namespace kelvaron::platform::posix
