/*
 * Turns the import table into one ImportedType per entry. ReadImports identifies the type by GUID
 * or index, and ReadLibrary follows the entry's second offset to the library's GUID, locale,
 * version and file name. The first bad entry ends the reading, and *out may then be partly filled.
 */
#include "platform/posix/runtime/typelib_file/msft_import_reader.h"

#include "platform/automation/automation_results.h"
#include "platform/constants.h"

namespace kelvaron::runtime {
namespace {

namespace entry = msft::import_entry;
namespace library_file = msft::import_file;
using platform::S_OK;
using platform::TYPE_E_INVDATAREAD;

bool ReadLibrary(const MsftFile& file, std::int32_t offset, ImportedType* out) {
  if (offset < 0) return false;
  ByteView files = file.Segment(msft::Segment::kImportFiles);
  auto at = static_cast<std::size_t>(offset);
  auto guid = files.I32(at + library_file::kGuid);
  auto lcid = files.U32(at + library_file::kLcid);
  auto major = files.U16(at + library_file::kMajorVersion);
  auto minor = files.U16(at + library_file::kMinorVersion);
  auto length = files.U16(at + library_file::kNameLength);
  if (!guid || !lcid || !major || !minor || !length) return false;
  if (!file.ReadGuid(*guid, &out->libraryGuid)) return false;
  // The length is stored shifted left by two: 0x2C stands for 11 bytes.
  auto name = files.Slice(at + library_file::kName, *length >> library_file::kNameLengthShift);
  if (!name) return false;
  out->libraryLcid = *lcid;
  out->libraryMajorVersion = *major;
  out->libraryMinorVersion = *minor;
  out->libraryFile.assign(name->Data(), name->Data() + name->Size());
  return true;
}

}  // namespace

HRESULT ReadImports(const MsftFile& file, std::vector<ImportedType>* out) {
  ByteView imports = file.Segment(msft::Segment::kImportInfos);
  // The division drops an incomplete entry at the end: 30 bytes hold two. Each entry in the loop
  // is therefore whole, and its reads need no tests.
  std::size_t count = imports.Size() / entry::kSize;
  out->resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t at = i * entry::kSize;
    ImportedType& imported = (*out)[i];
    // A reference to an imported type is its entry's offset with bit 0 set.
    imported.href = static_cast<HREFTYPE>(at | 1);
    imported.byGuid = (*imports.U8(at + entry::kFlags) & entry::kByGuid) != 0;
    std::int32_t type = *imports.I32(at + entry::kType);
    // The same word is an offset into the GUID table or a plain index, depending on the flag.
    if (imported.byGuid) {
      if (!file.ReadGuid(type, &imported.typeGuid)) return TYPE_E_INVDATAREAD;
    } else {
      if (type < 0) return TYPE_E_INVDATAREAD;
      imported.typeIndex = static_cast<DWORD>(type);
    }
    if (!ReadLibrary(file, *imports.I32(at + entry::kFile), &imported)) return TYPE_E_INVDATAREAD;
  }
  return S_OK;
}

}  // namespace kelvaron::runtime
