/*
 * Makes a fresh Programs object for each call, refreshes it before asking for its count, and turns
 * either failed result into an exception.
 */
#include "bench/survey_refresh.h"

#include <stdexcept>

#include "platform/constants.h"
#include "survey/programs.h"

namespace kelvaron::bench {

long RefreshOnce() {
  survey::Programs programs;
  if (platform::FAILED(programs.Refresh())) throw std::runtime_error("Refresh failed");
  platform::LONG count = 0;
  if (platform::FAILED(programs.GetNumberOfItems(&count))) {
    throw std::runtime_error("GetNumberOfItems failed");
  }
  return count;
}

}  // namespace kelvaron::bench
