// A whole batch of the registry's calls (RegistryServices::BeginWholeBatch),
// given up unless committed: the changes of a command that are one change
// or none.
#pragma once

#include "platform/registry_services.h"

namespace kelvaron::tools {

class WholeBatch {
 public:
  explicit WholeBatch(platform::RegistryServices& registry) : registry_(registry) {}
  ~WholeBatch() {
    if (open_) registry_.CancelBatch();
  }
  WholeBatch(const WholeBatch&) = delete;
  WholeBatch& operator=(const WholeBatch&) = delete;

  // False, with error, where the store keeps batches but cannot begin one
  // (ERROR_BUSY while another process holds it past the wait); true with
  // none begun where the store keeps no batches (Open() tells).
  bool Begin(platform::LONG& error) {
    open_ = registry_.BeginWholeBatch(error);
    return open_ || error == 0;
  }
  bool Open() const { return open_; }
  platform::LONG Commit() {
    open_ = false;
    return registry_.EndBatch();
  }

 private:
  platform::RegistryServices& registry_;
  bool open_ = false;
};

}  // namespace kelvaron::tools
