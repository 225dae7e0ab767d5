// Holds one reference on a runtime object and gives it back when it goes,
// so that a reference taken on the way to a result is never lost, even when
// a later step fails.
#pragma once

#include <utility>

namespace kelvaron::runtime {

template <typename T>
class OwnedRef {
 public:
  OwnedRef() = default;
  // Adopts a reference that the caller holds.
  explicit OwnedRef(T* object) : object_(object) {}
  OwnedRef(const OwnedRef&) = delete;
  OwnedRef& operator=(const OwnedRef&) = delete;
  OwnedRef(OwnedRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  OwnedRef& operator=(OwnedRef&& other) noexcept {
    if (this != &other) {
      Reset();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }
  ~OwnedRef() { Reset(); }

  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // Hands the reference over to the caller.
  T* Detach() { return std::exchange(object_, nullptr); }

 private:
  void Reset() {
    if (object_ != nullptr) std::exchange(object_, nullptr)->Release();
  }

  T* object_ = nullptr;
};

}  // namespace kelvaron::runtime
