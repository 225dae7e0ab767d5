// The runtime's own description of the standard OLE Automation library
// (stdole2, version 2.0), which every automation type library imports for
// IUnknown and IDispatch. The runtime knows these two by itself, so that a
// library that derives from IDispatch can be read without any other file:
// their members' names, ids and flags, and their method tables as 32-bit
// code lays them out (QueryInterface at 0 up to Invoke at 24).
#pragma once

#include <memory>

#include "platform/automation/guid.h"
#include "platform/posix/runtime/typelib_file/library_model.h"

namespace kelvaron::runtime {

// {00020430-0000-0000-C000-000000000046}
inline constexpr GUID kStandardOleLibraryGuid = {
    0x00020430, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Made once, and the same for every caller; its forms are ready.
std::shared_ptr<const LibraryModel> StandardOleLibrary();

}  // namespace kelvaron::runtime
