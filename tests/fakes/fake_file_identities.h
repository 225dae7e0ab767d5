// The system's module services, except that the paths a test names answer
// IdentifyFile as the test says: with the identity of another path, or with
// an error, as a file that is gone, refused or on a share out of reach
// would answer.
#pragma once

#include <map>
#include <string>

#include "tests/fakes/forwarding_modules.h"

namespace kelvaron::fakes {

class FakeFileIdentities final : public ForwardingModules {
 public:
  // path answers with what the system answers for sameAs.
  void Alias(const std::string& path, const std::string& sameAs) { aliases_[path] = sameAs; }
  // path answers with error.
  void Fail(const std::string& path, DWORD error) { errors_[path] = error; }

  DWORD IdentifyFile(LPCSTR path, FileIdentity* identity) override;

 private:
  std::map<std::string, std::string> aliases_;
  std::map<std::string, DWORD> errors_;
};

}  // namespace kelvaron::fakes
