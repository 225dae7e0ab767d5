// What the type library tests share: the bytes of the project's type
// library and of our own standard OLE library, the owner of a reference (base), a
// taker of automation strings, and a walk over everything a library reports.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/interface_ref.h"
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

using base::InterfaceRef;

// The string's text (nullptr gives "(null)"), freeing the string.
std::string Take(BSTR text);

// Loads bytes; the result of KelvaronRuntimeLoadTypeLibFromMemory.
platform::HRESULT Load(const std::vector<BYTE>& bytes, InterfaceRef<platform::ITypeLib>* library);

// Asks a library for everything it can report, through every form of every
// type and every reference that leads on, and gives back all it handed out.
// The number of functions seen; the walk must never read outside the data.
int WalkLibrary(platform::ITypeLib* library);

}  // namespace kelvaron::runtime::test_support
