// Reads a whole MSFT type library from its bytes into a LibraryModel: the
// library's attributes and documentation, every type, the imports, and the
// forms in which the types are reported. Nothing of the bytes is kept.
#pragma once

#include "platform/byte_view.h"
#include "platform/posix/runtime/typelib_file/library_model.h"

namespace kelvaron::runtime {

using platform::ByteView;

// S_OK; TYPE_E_CANTLOADLIBRARY when data is no MSFT type library;
// TYPE_E_INVDATAREAD when an offset or count in it leads outside its data;
// TYPE_E_UNSUPFORMAT for a part of the format that is not read. Throws
// std::bad_alloc when memory is short.
HRESULT ReadMsftLibrary(ByteView data, LibraryModel* out);

}  // namespace kelvaron::runtime
