// A resource type or name as the platform's callers pass it: an integer id
// (IntResource, or a string "#" and decimal digits up to 65535), or an ANSI
// string, which is compared as UTF-16.
#pragma once

#include <string>

#include "platform/posix/module_image/resource_key.h"
#include "platform/types.h"

namespace kelvaron::platform::posix {

class ResourceArgument {
 public:
  // Throws std::bad_alloc when memory is short.
  explicit ResourceArgument(LPCSTR argument);
  ResourceArgument(const ResourceArgument&) = delete;
  ResourceArgument& operator=(const ResourceArgument&) = delete;

  // Refers to this argument's text; valid while the argument is.
  ResourceKey Key() const { return isId_ ? ResourceKey::Id(id_) : ResourceKey::Named(text_); }

 private:
  bool isId_ = false;
  WORD id_ = 0;
  std::u16string text_;
};

}  // namespace kelvaron::platform::posix
