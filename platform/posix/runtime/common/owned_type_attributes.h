// The attributes that a type library or a type description hands out, and
// the strings of their documentation, each given back when its holder goes.
#pragma once

#include <string>
#include <string_view>

#include "platform/automation/type_library.h"
#include "platform/posix/runtime/strings/bstr_allocator.h"
#include "platform/unique_resource.h"

namespace kelvaron::runtime {

class LibraryAttributes {
 public:
  explicit LibraryAttributes(platform::ITypeLib* library) : library_(library) {}
  ~LibraryAttributes() {
    if (attributes_ != nullptr) library_->ReleaseTLibAttr(attributes_);
  }
  LibraryAttributes(const LibraryAttributes&) = delete;
  LibraryAttributes& operator=(const LibraryAttributes&) = delete;

  platform::HRESULT Read() { return library_->GetLibAttr(&attributes_); }
  const platform::TLIBATTR* operator->() const { return attributes_; }

 private:
  platform::ITypeLib* library_;
  platform::TLIBATTR* attributes_ = nullptr;
};

class TypeAttributes {
 public:
  explicit TypeAttributes(platform::ITypeInfo* type) : type_(type) {}
  ~TypeAttributes() {
    if (attributes_ != nullptr) type_->ReleaseTypeAttr(attributes_);
  }
  TypeAttributes(const TypeAttributes&) = delete;
  TypeAttributes& operator=(const TypeAttributes&) = delete;

  platform::HRESULT Read() { return type_->GetTypeAttr(&attributes_); }
  const platform::TYPEATTR* operator->() const { return attributes_; }

 private:
  platform::ITypeInfo* type_;
  platform::TYPEATTR* attributes_ = nullptr;
};

struct FreeRuntimeBstr {
  void operator()(platform::BSTR text) const { FreeBstr(text); }
};

// A string of the documentation, freed by the runtime's own allocator.
using OwnedBstr = platform::UniqueResource<platform::BSTR, FreeRuntimeBstr>;

// The text of a string of the documentation; none is the empty text.
inline std::u16string_view TextOf(const OwnedBstr& text) {
  return {text.Get() == nullptr ? u"" : text.Get(), BstrLength(text.Get())};
}

}  // namespace kelvaron::runtime
