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
  const MsftHeader& header = file.header();
  if (header.library_guid != -1 && !file.ReadGuid(header.library_guid, &out->guid)) {
    return TYPE_E_INVDATAREAD;
  }
  if (header.name != -1 && !file.ReadName(header.name, &out->name)) return TYPE_E_INVDATAREAD;
  if (!file.ReadOptionalString(header.help_string, &out->doc) ||
      !file.ReadOptionalString(header.help_file, &out->help_file) ||
      !file.ReadOptionalString(header.help_string_dll, &out->help_string_dll)) {
    return TYPE_E_INVDATAREAD;
  }
  out->lcid = header.lcid;
  out->syskind = static_cast<SYSKIND>(header.var_flags & msft::header::kSysKindMask);
  if (out->syskind > platform::SYS_WIN64) return TYPE_E_INVDATAREAD;
  out->major_version = static_cast<WORD>(header.version & 0xFFFF);
  out->minor_version = static_cast<WORD>(header.version >> 16);
  out->flags = static_cast<WORD>(header.lib_flags & 0xFFFF);
  out->help_context = header.help_context;
  out->help_string_context = header.help_string_context;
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
  const std::vector<std::uint32_t>& offsets = file.type_offsets();
  if (offsets.size() > file.segment(msft::Segment::kTypeInfos).size() / msft::type_record::kSize) {
    return TYPE_E_INVDATAREAD;
  }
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
