/*
 * Opening comes before closing here: Acquire obtains the new handle, then Take closes the old one
 * through Close, which the destructor uses too.
 */
#include "registration/key_holder.h"

#include "platform/constants.h"
#include "platform/services.h"

namespace kelvaron::registration {

using namespace platform;

KeyHolder::~KeyHolder() { static_cast<void>(Close()); }

LONG KeyHolder::Acquire(HKEY parent, LPCSTR name, REGSAM access) {
  HKEY opened = nullptr;
  const LONG error = Registry().RegOpenKeyExA(parent, name, 0, access, &opened);
  if (error != ERROR_SUCCESS) return error;
  return Take(opened);
}

LONG KeyHolder::Take(HKEY key) {
  const LONG closed = Close();
  key_ = key;
  return closed;
}

LONG KeyHolder::Close() {
  if (key_ == nullptr) return ERROR_SUCCESS;
  HKEY key = key_;
  // Forgotten before the close, so even a failed close is never repeated.
  key_ = nullptr;
  return Registry().RegCloseKey(key);
}

}  // namespace kelvaron::registration
