// The runtime's entry points for type libraries: reading an MSFT type
// library from memory or from a file into an ITypeLib.
#pragma once

#include "platform/automation/type_library.h"
#include "platform/types.h"

namespace kelvaron::runtime {

// Reads the library from data (size bytes); nothing of data is used after
// the call returns. S_OK with *out holding one reference;
// TYPE_E_CANTLOADLIBRARY when the data is no type library;
// TYPE_E_INVDATAREAD when an offset or count in it leads outside it;
// TYPE_E_UNSUPFORMAT for a kind of library or a part of the format that is
// not read; E_INVALIDARG for a null out or a null data of nonzero size;
// E_OUTOFMEMORY. On failure *out is nullptr.
platform::HRESULT LoadTypeLibFromMemory(const platform::BYTE* data, platform::SIZE_T size,
                                        platform::ITypeLib** out);

// Reads a .tlb file, or the type library resource of a module file; a file
// read before in this process and not changed since is not read again. The
// same results as above, TYPE_E_CANTLOADLIBRARY when the file cannot be
// opened, and HRESULT_FROM_WIN32(ERROR_READ_FAULT) when a read of it fails.
platform::HRESULT LoadTypeLibFromFile(const char* path, platform::ITypeLib** out);

}  // namespace kelvaron::runtime
