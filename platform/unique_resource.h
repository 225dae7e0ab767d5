// The one owner of a single resource that a close function gives back: a
// handle, a key, a descriptor, a block. It holds the handle alone (or the
// handle and the close function's state, for a close that needs its
// services), moves but never copies, and closes what it holds when it goes,
// when it is reset, and before an opening call writes a new one through
// Receive(). The invalid value is what it holds when it holds nothing; it is
// never closed.
#pragma once

#include <concepts>
#include <utility>

namespace kelvaron::platform {

// Close is a callable taking a Handle; its result is ignored, since there is
// nothing an owner could do about a failed close.
template <typename Handle, typename Close, Handle kInvalid = Handle{}>
class UniqueResource {
 public:
  UniqueResource() requires std::default_initializable<Close>
  = default;
  explicit UniqueResource(Handle handle) requires std::default_initializable<Close>
      : handle_(handle) {}
  // For a close function that carries state, such as the services to close
  // through.
  explicit UniqueResource(Close close, Handle handle = kInvalid)
      : close_(std::move(close)), handle_(handle) {}
  ~UniqueResource() { Reset(); }

  UniqueResource(UniqueResource&& other) noexcept
      : close_(std::move(other.close_)), handle_(other.Release()) {}
  UniqueResource& operator=(UniqueResource&& other) noexcept {
    if (this != &other) {
      Reset(other.Release());
      close_ = std::move(other.close_);
    }
    return *this;
  }
  UniqueResource(const UniqueResource&) = delete;
  UniqueResource& operator=(const UniqueResource&) = delete;

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != kInvalid; }

  // Hands the handle over to the caller, who closes it.
  [[nodiscard]] Handle Release() { return std::exchange(handle_, kInvalid); }

  // Closes the handle held, if any, and holds handle instead.
  void Reset(Handle handle = kInvalid) {
    const Handle held = std::exchange(handle_, handle);
    if (held != kInvalid) static_cast<void>(close_(held));
  }

  // Where an opening call puts its handle; a handle held before is closed
  // first.
  Handle* Receive() {
    Reset();
    return &handle_;
  }

 private:
  [[no_unique_address]] Close close_;
  Handle handle_ = kInvalid;
};

}  // namespace kelvaron::platform
