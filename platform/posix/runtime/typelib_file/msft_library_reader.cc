/*
 * Loads an MSFT type library in a fixed order: the file is opened, then the header's attributes,
 * the type records, the imports and the reported forms are filled in. The forms come last because
 * building them follows references through the types and imports read before. Everything gathers
 * in a local model that is moved to the caller's only at the end, so a failed read leaves the
 * caller's as it was.
 */
#include "platform/posix/runtime/typelib_file/msft_library_reader.h"

#include <unordered_set>

#include "platform/automation/automation_results.h"
#include "platform/constants.h"
#include "platform/posix/runtime/typelib_file/msft_file.h"
#include "platform/posix/runtime/typelib_file/msft_import_reader.h"
#include "platform/posix/runtime/typelib_file/msft_type_info_reader.h"
#include "platform/posix/runtime/typelib_file/type_views.h"

namespace kelvaron::runtime {
namespace {

using platform::FAILED;
using platform::S_OK;
using platform::TYPE_E_INVDATAREAD;

HRESULT ReadAttributes(const MsftFile& file, LibraryModel* out) {
  const MsftHeader& header = file.Header();
  // -1 stands for a GUID or name that the header does not have; the field then keeps its initial
  // value.
  if (header.libraryGuid != -1 && !file.ReadGuid(header.libraryGuid, &out->guid)) {
    return TYPE_E_INVDATAREAD;
  }
  if (header.name != -1 && !file.ReadName(header.name, &out->name)) return TYPE_E_INVDATAREAD;
  if (!file.ReadOptionalString(header.helpString, &out->doc) ||
      !file.ReadOptionalString(header.helpFile, &out->helpFile) ||
      !file.ReadOptionalString(header.helpStringDll, &out->helpStringDll)) {
    return TYPE_E_INVDATAREAD;
  }
  out->lcid = header.lcid;
  out->syskind = static_cast<SYSKIND>(header.varFlags & msft::header::kSysKindMask);
  if (out->syskind > platform::SYS_WIN64) return TYPE_E_INVDATAREAD;
  // The major version is the low half: 0x00010002 is version 2.1.
  out->majorVersion = static_cast<WORD>(header.version & 0xFFFF);
  out->minorVersion = static_cast<WORD>(header.version >> 16);
  out->flags = static_cast<WORD>(header.libFlags & 0xFFFF);
  out->helpContext = header.helpContext;
  out->helpStringContext = header.helpStringContext;
  return S_OK;
}

}  // namespace

HRESULT ReadMsftLibrary(ByteView data, LibraryModel* out) {
  MsftFile file;
  HRESULT hr = MsftFile::Open(data, &file);
  if (FAILED(hr)) return hr;
  LibraryModel library;
  hr = ReadAttributes(file, &library);
  if (FAILED(hr)) return hr;
  // The type table holds a record for each type, and no two types share one.
  const std::vector<std::uint32_t>& offsets = file.TypeOffsets();
  // Bounds the count by what the table can hold before resize allocates a model for each offset.
  if (offsets.size() > file.Segment(msft::Segment::kTypeInfos).Size() / msft::type_record::kSize) {
    return TYPE_E_INVDATAREAD;
  }
  // An offset becomes its type's href, and FindLocal stops at the first match, so a repeated one
  // would hide the later type.
  std::unordered_set<std::uint32_t> distinct(offsets.begin(), offsets.end());
  if (distinct.size() != offsets.size()) return TYPE_E_INVDATAREAD;
  library.types.resize(offsets.size());
  for (std::size_t i = 0; i < library.types.size(); ++i) {
    hr = ReadTypeInfo(file, offsets[i], &library.types[i]);
    if (FAILED(hr)) return hr;
  }
  hr = ReadImports(file, &library.imports);
  if (FAILED(hr)) return hr;
  BuildTypeViews(library);
  *out = std::move(library);
  return S_OK;
}

}  // namespace kelvaron::runtime
