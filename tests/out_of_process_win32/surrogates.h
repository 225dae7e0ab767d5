// The system's surrogate processes (dllhost.exe) that an activation started,
// told apart by the process snapshots taken around it, and ended by their
// ids when the test is done with them: Wine's surrogate does not exit when
// its last client goes.
#pragma once

#include <windows.h>

#include <vector>

#include "tests/support_win32/program_listing.h"

namespace kelvaron::clients {

// The ids of the surrogates in after that before did not hold.
std::vector<DWORD> NewSurrogates(const std::vector<SnapshotEntry>& before,
                                 const std::vector<SnapshotEntry>& after);

// True when after is before with only surrogates added: nothing else
// started or ended meanwhile.
bool OnlySurrogatesCame(const std::vector<SnapshotEntry>& before,
                        const std::vector<SnapshotEntry>& after);

// Ends every process handed to it when it goes, and waits for each.
class SurrogateEnder {
 public:
  SurrogateEnder() = default;
  ~SurrogateEnder() { EndAll(); }
  SurrogateEnder(const SurrogateEnder&) = delete;
  SurrogateEnder& operator=(const SurrogateEnder&) = delete;

  void Add(const std::vector<DWORD>& processIds);
  // Ends them now; false when one could not be ended.
  bool EndAll();

 private:
  std::vector<DWORD> processIds_;
};

}  // namespace kelvaron::clients
