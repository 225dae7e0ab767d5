// Follows a type reference (HREFTYPE) of a library to the type it names: a
// type of the same library, a type of an imported library, or the interface
// form of one of the library's dual interfaces.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/posix/runtime/typelib_file/library_model.h"

namespace kelvaron::runtime {

struct ResolvedReference {
  // The library that holds the type; when it is an imported one, imported
  // keeps it alive.
  const LibraryModel* library = nullptr;
  std::shared_ptr<const LibraryModel> imported;
  std::size_t index = 0;
  // The interface form of a dual interface rather than its dispatch form.
  bool interfaceForm = false;
};

// The reference that leads to a dual interface's interface form. The file's
// own references have 0 (a type here) or 1 (an imported type) in their low
// bits; this one has 2.
HREFTYPE InterfaceFormReference(const TypeInfoModel& type);

// A reference to a type of the runtime's own standard OLE library, which
// holds wherever it is followed: the functions that IDispatch passes on to
// a dual interface's dispatch form keep naming its records. Low bits 3.
HREFTYPE StandardOleReference(HREFTYPE local);

// S_OK; TYPE_E_ELEMENTNOTFOUND when the reference names no type;
// TYPE_E_CANTLOADLIBRARY when it names a type of a library that the runtime
// does not have.
HRESULT ResolveReference(const LibraryModel& library, HREFTYPE href, ResolvedReference* out);

}  // namespace kelvaron::runtime
