// What a handle of the process services stands for: a snapshot or an opened
// process. The handle table owns these; each kind says which it is so that a
// handle of one kind is never used as another.
#pragma once

namespace kelvaron::platform::posix {

enum class ObjectKind { kSnapshot, kProcess };

class KernelObject {
 public:
  explicit KernelObject(ObjectKind kind) : kind_(kind) {}
  virtual ~KernelObject() = default;
  KernelObject(const KernelObject&) = delete;
  KernelObject& operator=(const KernelObject&) = delete;

  ObjectKind Kind() const { return kind_; }

 private:
  ObjectKind kind_;
};

}  // namespace kelvaron::platform::posix
