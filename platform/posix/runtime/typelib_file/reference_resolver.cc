/*
 * Sorts a reference by its two low bits and looks it up in the library given, in that library's
 * imports or in the standard OLE library. The answer is a library and an index into its types. For
 * a type of the given library the answer only points at that library, so the caller must keep it
 * alive; otherwise the answer shares ownership of the library it names.
 */
#include "platform/posix/runtime/typelib_file/reference_resolver.h"

#include "platform/automation/automation_results.h"
#include "platform/constants.h"
#include "platform/posix/runtime/typelib_file/imported_libraries.h"
#include "platform/posix/runtime/typelib_file/standard_ole_library.h"

namespace kelvaron::runtime {
namespace {

using platform::S_OK;
using platform::TYPE_E_CANTLOADLIBRARY;
using platform::TYPE_E_ELEMENTNOTFOUND;

// Record offsets are multiples of 4, which leaves these bits free: 200 is a type here, 202 its
// interface form.
constexpr HREFTYPE kKindBits = 3;
constexpr HREFTYPE kLocalType = 0;
constexpr HREFTYPE kImportedType = 1;
constexpr HREFTYPE kInterfaceForm = 2;
constexpr HREFTYPE kStandardOleType = 3;

bool FindLocal(const LibraryModel& library, HREFTYPE href, std::size_t* index) {
  for (std::size_t i = 0; i < library.types.size(); ++i) {
    if (library.types[i].href == href) {
      *index = i;
      return true;
    }
  }
  return false;
}

HRESULT ResolveImported(const LibraryModel& library, HREFTYPE href, ResolvedReference* out) {
  for (const ImportedType& imported : library.imports) {
    // The whole reference is compared, kind bits included. The first import that matches decides:
    // when its type is missing, later ones are not tried.
    if (imported.href != href) continue;
    std::shared_ptr<const LibraryModel> other = FindImportedLibrary(imported, library.syskind);
    if (!other) return TYPE_E_CANTLOADLIBRARY;
    for (std::size_t i = 0; i < other->types.size(); ++i) {
      bool match = imported.byGuid ? platform::IsEqualGUID(other->types[i].guid, imported.typeGuid)
                                   : i == imported.typeIndex;
      if (match) {
        // The pointer is taken before the move, which leaves other null.
        out->library = other.get();
        out->imported = std::move(other);
        out->index = i;
        out->interfaceForm = false;
        return S_OK;
      }
    }
    return TYPE_E_ELEMENTNOTFOUND;
  }
  return TYPE_E_ELEMENTNOTFOUND;
}

}  // namespace

HREFTYPE InterfaceFormReference(const TypeInfoModel& type) { return type.href | kInterfaceForm; }

HREFTYPE StandardOleReference(HREFTYPE local) { return local | kStandardOleType; }

HRESULT ResolveReference(const LibraryModel& library, HREFTYPE href, ResolvedReference* out) {
  switch (href & kKindBits) {
    case kLocalType:
    case kInterfaceForm: {
      std::size_t index;
      if (!FindLocal(library, href & ~kKindBits, &index)) return TYPE_E_ELEMENTNOTFOUND;
      bool interfaceForm = (href & kKindBits) == kInterfaceForm;
      // dualInterface is filled by BuildTypeViews, so an interface form resolves only once that
      // has handled the type.
      if (interfaceForm && !library.types[index].dualInterface) return TYPE_E_ELEMENTNOTFOUND;
      out->library = &library;
      out->imported.reset();
      out->index = index;
      out->interfaceForm = interfaceForm;
      return S_OK;
    }
    case kImportedType:
      return ResolveImported(library, href, out);
    case kStandardOleType: {
      std::shared_ptr<const LibraryModel> standard = StandardOleLibrary(library.syskind);
      std::size_t index;
      if (!FindLocal(*standard, href & ~kKindBits, &index)) return TYPE_E_ELEMENTNOTFOUND;
      out->library = standard.get();
      out->imported = std::move(standard);
      out->index = index;
      out->interfaceForm = false;
      return S_OK;
    }
    // Two bits give 0 to 3 and each has a case, so no reference gets here.
    default:
      return TYPE_E_ELEMENTNOTFOUND;
  }
}

}  // namespace kelvaron::runtime
