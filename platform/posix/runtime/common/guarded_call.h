// Runs the body of an interface method so that no exception crosses the
// interface: running out of memory becomes E_OUTOFMEMORY.
#pragma once

#include <new>

#include "platform/constants.h"

namespace kelvaron::runtime {

template <typename Body>
platform::HRESULT CatchingOutOfMemory(Body&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return platform::E_OUTOFMEMORY;
  }
}

}  // namespace kelvaron::runtime
