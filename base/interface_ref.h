// The owner of one reference on an interface: it gives the reference back
// (the interface's own Release) when it goes, so that a reference taken on
// the way to a result is never lost, even when a later step fails. Move-only:
// a reference has one owner at a time.
#pragma once

#include <utility>

namespace kelvaron::base {

template <typename T>
class InterfaceRef {
 public:
  InterfaceRef() = default;
  // Adopts a reference that the caller holds.
  explicit InterfaceRef(T* adopted) : object_(adopted) {}
  InterfaceRef(const InterfaceRef&) = delete;
  InterfaceRef& operator=(const InterfaceRef&) = delete;
  InterfaceRef(InterfaceRef&& other) noexcept : object_(other.Detach()) {}
  InterfaceRef& operator=(InterfaceRef&& other) noexcept {
    if (this != &other) Attach(other.Detach());
    return *this;
  }
  ~InterfaceRef() { Reset(); }

  // Takes a reference of its own on object (AddRef), which stays the caller's.
  static InterfaceRef Share(T* object) {
    if (object != nullptr) object->AddRef();
    return InterfaceRef(object);
  }

  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

  // Gives back what is held and adopts adopted.
  void Attach(T* adopted) {
    T* held = std::exchange(object_, adopted);
    if (held != nullptr) held->Release();
  }
  // Hands the reference over to the caller.
  T* Detach() { return std::exchange(object_, nullptr); }
  void Reset() { Attach(nullptr); }

  // For an out parameter: gives back what is held first, then lets the call
  // store the reference it hands out.
  T** Out() {
    Reset();
    return &object_;
  }
  // The same for an out parameter of type void** (QueryInterface's form),
  // which must store a T*.
  void** OutVoid() { return reinterpret_cast<void**>(Out()); }

 private:
  T* object_ = nullptr;
};

}  // namespace kelvaron::base
