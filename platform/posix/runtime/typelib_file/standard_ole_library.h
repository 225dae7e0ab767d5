// The runtime's own description of the standard OLE Automation library
// (stdole2, version 2.0), which every automation type library imports for
// IUnknown and IDispatch. The runtime knows these two by itself, so that a
// library that derives from IDispatch can be read without any other file:
// their members' names, ids and flags, and their method tables as code of
// the importing library's word size lays them out (QueryInterface at 0 up to
// Invoke at 24 for SYS_WIN32, at 48 for SYS_WIN64).
#pragma once

#include <memory>

#include "platform/automation/guid.h"
#include "platform/posix/runtime/typelib_file/library_model.h"

namespace kelvaron::runtime {

// {00020430-0000-0000-C000-000000000046}
inline constexpr GUID kStandardOleLibraryGuid = {
    0x00020430, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Made once for each word size, and the same for every caller; its forms are
// ready. SYS_WIN64 gives 8-byte slots, any other kind 4-byte ones.
std::shared_ptr<const LibraryModel> StandardOleLibrary(SYSKIND syskind);

}  // namespace kelvaron::runtime
