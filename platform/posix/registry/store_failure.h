// How the store's internals report a failure: they throw a StoreFailure with
// the registry's error number, and each registry call catches it at its
// boundary (CatchingStoreFailure), so that no exception leaves the platform interface
// and every statement and transaction is released on the way out.
#pragma once

#include <new>

#include "platform/constants.h"

namespace kelvaron::platform::posix::registry {

struct StoreFailure {
  LONG error;
};

[[noreturn]] inline void Fail(LONG error) { throw StoreFailure{error}; }

// Runs call (which gives a LONG) and gives its result, or the error number
// of whatever it threw.
template <typename Call>
LONG CatchingStoreFailure(Call call) noexcept {
  try {
    return call();
  } catch (const StoreFailure& failure) {
    return failure.error;
  } catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
  } catch (...) {
    return ERROR_REGISTRY_IO_FAILED;
  }
}

}  // namespace kelvaron::platform::posix::registry
