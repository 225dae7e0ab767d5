// The attributes that a type library or a type description hands out, and
// the strings of their documentation, each given back when its holder goes.
#pragma once

#include <string>

#include "platform/automation/type_library.h"
#include "platform/posix/runtime/strings/bstr_allocator.h"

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

class OwnedBstr {
 public:
  OwnedBstr() = default;
  ~OwnedBstr() { FreeBstr(text_); }
  OwnedBstr(const OwnedBstr&) = delete;
  OwnedBstr& operator=(const OwnedBstr&) = delete;

  platform::BSTR* out() { return &text_; }
  std::u16string_view view() const { return {text_ == nullptr ? u"" : text_, BstrLength(text_)}; }

 private:
  platform::BSTR text_ = nullptr;
};

}  // namespace kelvaron::runtime
