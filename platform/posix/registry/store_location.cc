/*
 * Works out the path of the registry's database from the environment, falling back on the user's
 * home folder, and makes the default folder on request. FindStorePath tries its sources in order
 * and stops at the first that applies.
 */
#include "platform/posix/registry/store_location.h"

#include <errno.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/constants.h"

namespace kelvaron::platform::posix::registry {
namespace {

// An unset or empty HOME falls through to the user database. The strings of entry lie in buffer,
// so the result is copied out before buffer goes.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return {};
}

// Makes folder and those above it that are missing; the last with mode.
LONG MakeFolders(const std::string& folder, mode_t mode) {
  // Starting at 1 skips the leading slash. For /home/u/.local/share/kelvaron this makes /home,
  // /home/u, /home/u/.local and /home/u/.local/share where missing; the last folder follows after
  // the loop.
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    const std::string above = folder.substr(0, slash);
    if (mkdir(above.c_str(), 0755) != 0 && errno != EEXIST) {
      return errno == EACCES || errno == EROFS ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
    }
  }
  if (mkdir(folder.c_str(), mode) != 0 && errno != EEXIST) {
    return errno == EACCES || errno == EROFS ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
  }
  return ERROR_SUCCESS;
}

}  // namespace

LONG FindStorePath(std::string& path, bool makeFolder) {
  if (const char* named = std::getenv(kStoreVariable); named != nullptr) {
    path = named;
    // Set but empty names no store; the default one is not taken for it.
    return *named != '\0' ? ERROR_SUCCESS : ERROR_BAD_PATHNAME;
  }
  std::string data;
  // A relative value is passed over, since it would make the store depend on the working
  // directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    data = xdg;
  } else {
    const std::string home = HomeFolder();
    if (home.empty()) {
      path.clear();
      return ERROR_REGISTRY_IO_FAILED;
    }
    data = home + "/.local/share";
  }
  const std::string folder = data + "/kelvaron";
  // Set before any folder is made, so the caller has the path even when that fails.
  path = folder + "/registry.db";
  return makeFolder ? MakeFolders(folder, 0700) : ERROR_SUCCESS;
}

}  // namespace kelvaron::platform::posix::registry
