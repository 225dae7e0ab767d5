/*
 * A test object that records how it was called and answers with predictable values. Each method
 * first notes its name, with its arguments if it belongs to IPrograms, then fills its out
 * parameter if writesOut is set, and returns nextResult. The methods of IUnknown and IDispatch are
 * noted too, so a test that compares the whole list of calls also fails when Invoke makes an extra
 * one.
 */
#include "tests/invoke_posix/programs_double.h"

#include <cstdint>

#include "platform/automation/runtime_services.h"

namespace kelvaron::invoke_test {

using platform::E_NOINTERFACE;
using platform::E_NOTIMPL;
using platform::UINT;

namespace {

// Quotes keep a null string apart from the text "null": the first is written bare, the second in
// quotes.
std::string Quoted(BSTR text) { return text == nullptr ? "null" : "\"" + Narrow(text) + "\""; }

// index * factor + flags, wrapped to 32 bits: any long may come as an index.
LONG Mix(LONG index, LONG factor, LONG flags) {
  // The product is formed in 64 bits because 2147483647 * 100 does not fit in 32, and signed
  // overflow would be undefined. Ordinary values stay readable: index 3, factor 100 and flags 1
  // give 301, so swapped arguments would show in the result.
  return static_cast<LONG>(static_cast<std::int64_t>(index) * factor + flags);
}

}  // namespace

std::string Narrow(BSTR text) {
  if (text == nullptr) return "null";
  std::string narrow;
  // Keeps the low byte of each character, which is enough for ASCII test texts. The length comes
  // from the string itself, so a null character inside does not end it.
  for (UINT i = 0; i < platform::SysStringLen(text); ++i) narrow += static_cast<char>(text[i]);
  return narrow;
}

HRESULT ProgramsDouble::QueryInterface(const platform::IID&, void** ppvObject) {
  Note("QueryInterface");
  if (ppvObject != nullptr) *ppvObject = nullptr;
  return E_NOINTERFACE;
}

// A constant, since the object belongs to the test that declares it and no count decides its
// lifetime.
platform::ULONG ProgramsDouble::AddRef() {
  Note("AddRef");
  return 1;
}

platform::ULONG ProgramsDouble::Release() {
  Note("Release");
  return 1;
}

HRESULT ProgramsDouble::GetTypeInfoCount(UINT*) {
  Note("GetTypeInfoCount");
  return E_NOTIMPL;
}

HRESULT ProgramsDouble::GetTypeInfo(UINT, platform::LCID, platform::ITypeInfo**) {
  Note("GetTypeInfo");
  return E_NOTIMPL;
}

HRESULT ProgramsDouble::GetIDsOfNames(const platform::IID&, platform::LPOLESTR*, UINT,
                                      platform::LCID, platform::DISPID*) {
  Note("GetIDsOfNames");
  return E_NOTIMPL;
}

HRESULT ProgramsDouble::Invoke(platform::DISPID, const platform::IID&, platform::LCID,
                               platform::WORD, platform::DISPPARAMS*, platform::VARIANT*,
                               platform::EXCEPINFO*, UINT*) {
  Note("Invoke");
  return E_NOTIMPL;
}

HRESULT ProgramsDouble::GetNumberOfItems(LONG* Count) {
  Note("GetNumberOfItems()");
  // Independent of nextResult, so a test can have a method fail and still write its value, or
  // succeed without writing one.
  if (writesOut) *Count = kItems;
  return nextResult;
}

HRESULT ProgramsDouble::GetItemKelvaron(LONG Index, LONG Flags, LONG* Usage) {
  Note("GetItemKelvaron(" + std::to_string(Index) + ", " + std::to_string(Flags) + ")");
  if (writesOut) *Usage = Mix(Index, 100, Flags);
  return nextResult;
}

HRESULT ProgramsDouble::Refresh() {
  Note("Refresh()");
  return nextResult;
}

HRESULT ProgramsDouble::GetName(LONG Index, BSTR* Name) {
  Note("GetName(" + std::to_string(Index) + ")");
  const std::string text = "program" + std::to_string(Index);
  const std::u16string wide(text.begin(), text.end());
  // The new string passes to the caller, who must free it; in Call, Describe does that. Without
  // writesOut none is allocated, so nothing can leak.
  if (writesOut) *Name = platform::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  return nextResult;
}

HRESULT ProgramsDouble::GetItemMemAvail(LONG Index, LONG Flags, LONG* Alloc) {
  Note("GetItemMemAvail(" + std::to_string(Index) + ", " + std::to_string(Flags) + ")");
  if (writesOut) *Alloc = Mix(Index, 1000, Flags);
  return nextResult;
}

HRESULT ProgramsDouble::TerminateProgram(BSTR Name) {
  Note("TerminateProgram(" + Quoted(Name) + ")");
  // Keeps the pointer and not a copy, so a test can check that the caller's own string arrived.
  // After the call it is good for comparing addresses only, as the string may have been freed.
  lastString = Name;
  return nextResult;
}

HRESULT ProgramsDouble::SetInteraction(BSTR Interaction) {
  Note("SetInteraction(" + Quoted(Interaction) + ")");
  lastString = Interaction;
  return nextResult;
}

}  // namespace kelvaron::invoke_test
