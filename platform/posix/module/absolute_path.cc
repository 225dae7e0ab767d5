/*
 * Joins a relative path to the current folder, then rebuilds the result part by part; the disk is
 * not consulted, so symbolic links stay unresolved.
 */
#include "platform/posix/module/absolute_path.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace kelvaron::platform::posix {

std::string TidyAbsolutePath(std::string_view path) {
  std::string tidy;
  tidy.reserve(path.size() + 1);
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(at, end - at);
    if (part == "..") {
      std::size_t slash = tidy.rfind('/');
      // With "/a/../../b" the first ".." removes "/a", the second finds nothing left to remove,
      // and the result is "/b".
      tidy.resize(slash == std::string::npos ? 0 : slash);
    } else if (!part.empty() && part != ".") {
      tidy += '/';
      tidy += part;
    }
    at = end + 1;
  }
  return tidy.empty() ? std::string("/") : tidy;
}

std::string AbsolutePath(std::string_view path) {
  if (!path.empty() && path.front() == '/') return TidyAbsolutePath(path);
  // getcwd with no buffer allocates one of the size needed.
  std::unique_ptr<char, decltype(&::free)> folder(::getcwd(nullptr, 0), &::free);
  // This is the one way out that gives a path neither absolute nor tidied.
  if (folder == nullptr) return std::string(path);
  std::string joined(folder.get());
  joined += '/';
  joined += path;
  return TidyAbsolutePath(joined);
}

}  // namespace kelvaron::platform::posix
