// Full paths as the platform gives them for modules: absolute, with "." and
// empty parts dropped and ".." taken off the part before it, by the text of
// the path alone.
#pragma once

#include <string>
#include <string_view>

namespace kelvaron::platform::posix {

// path made absolute against the current folder and tidied. Gives path as
// it is when the current folder cannot be told. Throws std::bad_alloc when
// memory is short.
std::string AbsolutePath(std::string_view path);

// An absolute path tidied as above.
std::string TidyAbsolutePath(std::string_view path);

}  // namespace kelvaron::platform::posix
