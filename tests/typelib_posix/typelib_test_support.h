// What the type library tests share: the bytes of the project's type
// library and of our own standard OLE library, a holder of one reference, a
// taker of automation strings, and a walk over everything a library reports.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/automation/automation.h"
#include "platform/types.h"

namespace kelvaron::runtime::test_support {

using platform::BSTR;
using platform::BYTE;

// Kelvaron.tlb: read from the file that KELVARON_TEST_TLB names, or, when
// that is unset, compiled by widl from resources/ into a temporary folder.
const std::vector<BYTE>& KelvaronTypeLibraryBytes();
// stdole2.tlb, compiled by widl from our resources/stdole.idl: beside the
// file that KELVARON_TEST_TLB names, or in the same temporary folder.
const std::vector<BYTE>& StandardOleTypeLibraryBytes();

// Holds one reference and gives it back at the end.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  Ref(Ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ~Ref() { Reset(); }
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For an out parameter; gives back what was held first.
  T** Out() {
    Reset();
    return &p_;
  }
  T* Detach() { return std::exchange(p_, nullptr); }
  void Reset() {
    if (p_ != nullptr) std::exchange(p_, nullptr)->Release();
  }

 private:
  T* p_ = nullptr;
};

// The string's text (nullptr gives "(null)"), freeing the string.
std::string Take(BSTR text);

// Loads bytes; the result of KelvaronRuntimeLoadTypeLibFromMemory.
platform::HRESULT Load(const std::vector<BYTE>& bytes, Ref<platform::ITypeLib>* library);

// Asks a library for everything it can report, through every form of every
// type and every reference that leads on, and gives back all it handed out.
// The number of functions seen; the walk must never read outside the data.
int WalkLibrary(platform::ITypeLib* library);

}  // namespace kelvaron::runtime::test_support
