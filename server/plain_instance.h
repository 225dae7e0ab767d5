// A Programs object on its own: its IUnknown operations are its own, with a
// plain reference count (the object is called by one thread at a time), and
// it holds the module while it lives.
#pragma once

#include "server/programs_object.h"

namespace kelvaron::server {

class PlainInstance final : public ProgramsObject {
 public:
  // A new object asked for riid; without that interface it is gone again.
  static HRESULT Make(const IID& riid, void** out);

  HRESULT KELVARON_STDCALL QueryInterface(const IID& riid, void** out) override;
  platform::ULONG KELVARON_STDCALL AddRef() override;
  platform::ULONG KELVARON_STDCALL Release() override;

  PlainInstance();
  ~PlainInstance();
  PlainInstance(const PlainInstance&) = delete;
  PlainInstance& operator=(const PlainInstance&) = delete;

 private:
  LONG RefCount = 0;
};

}  // namespace kelvaron::server
