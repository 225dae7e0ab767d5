/*
 * Looks for a set error before an alias, so a path given both answers with the error; null and
 * unnamed paths go straight to the forwarding base.
 */
#include "tests/fakes/fake_file_identities.h"

namespace kelvaron::fakes {

DWORD FakeFileIdentities::IdentifyFile(LPCSTR path, FileIdentity* identity) {
  if (path != nullptr) {
    const auto error = errors_.find(path);
    if (error != errors_.end()) return error->second;
    const auto alias = aliases_.find(path);
    if (alias != aliases_.end()) {
      return ForwardingModules::IdentifyFile(alias->second.c_str(), identity);
    }
  }
  return ForwardingModules::IdentifyFile(path, identity);
}

}  // namespace kelvaron::fakes
