#include "platform/posix/runtime/typelib_file/imported_libraries.h"

#include "platform/posix/runtime/typelib_file/standard_ole_library.h"

namespace kelvaron::runtime {

std::shared_ptr<const LibraryModel> FindImportedLibrary(const ImportedType& type, SYSKIND syskind) {
  // Any version: what a library needs of stdole2 has not changed since 2.0.
  if (platform::IsEqualGUID(type.libraryGuid, kStandardOleLibraryGuid)) {
    return StandardOleLibrary(syskind);
  }
  return nullptr;
}

}  // namespace kelvaron::runtime
