/*
 * Turns the errno of a failed open into the platform's error number. ENOENT alone needs a second
 * look at the file system, since it covers both a missing file and a missing folder.
 */
#include "platform/posix/common/file_errors.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/constants.h"

namespace kelvaron::platform::posix {
namespace {

// True when the folder that path names its file in is there.
bool FolderIsThere(const char* path) {
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr) return true;  // the current folder
  try {
    // A slash at the very front is kept: "/a" asks about "/", while "/a/b" asks about "/a".
    std::string folder(path, slash == path ? 1 : static_cast<std::size_t>(slash - path));
    struct stat status {};
    return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
  } catch (const std::bad_alloc&) {
    // Without memory for the folder's name, ENOENT is reported as a missing file.
    return true;
  }
}

}  // namespace

DWORD OpenError(int error, const char* path) {
  switch (error) {
    case ENOENT:
      return FolderIsThere(path) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_OPEN_FAILED;
  }
}

}  // namespace kelvaron::platform::posix
